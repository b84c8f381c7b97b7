#!/usr/bin/env bash
# start|stop|status STATE_DIR: a throwaway three-node Galera cluster of MariaDB on
# loopback for the tests. The nodes live in a temporary folder, each with its
# own client, cluster, IST and SST port (free ones, below the range the kernel
# hands out to outgoing connections and apart from the range the other test
# servers take theirs from) and its own socket; node 1 starts the cluster,
# nodes 2 and 3 join it, one after the other, and get its data by a state
# transfer (rsync). A node that ends while it starts (a port another program
# took meanwhile, a failed state transfer) makes the attempt start anew at
# once, on other ports.
# STATE_DIR/sockets lists the three sockets, one a line, once every node is
# synced; STATE_DIR/dir names the folder. "status" prints each node's
# cluster state and the end of its error log.
set -euo pipefail
cmd=$1; STATE=$2
mkdir -p "$STATE"
PROVIDER=${GALERA_PROVIDER:-/usr/lib/galera/libgalera_smm.so}
# As root the nodes run as "nobody"; otherwise as the user running this.
RUN_AS=$(id -un)
[[ $(id -u) -eq 0 ]] && RUN_AS=nobody
# Seconds a node may take to be synced: a bound for a server that never
# comes, far above what a busy machine needs.
WAIT=${GALERA_WAIT:-180}

node_sql() {   # node_sql DIR N SQL
  mariadb --no-defaults --socket="$1/n$2/mysqld.sock" -uroot -N -B -e "$3" 2>/dev/null
}

stop_node() {   # stop_node DIR N
  local pidfile="$1/n$2/mariadbd.pid"
  [[ -f "$pidfile" ]] || return 0
  local pid; pid=$(cat "$pidfile")
  # A node that is still joining may never answer the shutdown request.
  timeout 20 mariadb-admin --no-defaults --socket="$1/n$2/mysqld.sock" -uroot shutdown >/dev/null 2>&1 \
      || kill "$pid" 2>/dev/null || true
  for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$pidfile"
}

stop_cluster() {
  [[ -f "$STATE/dir" ]] || return 0
  local dir; dir=$(cat "$STATE/dir")
  for n in 3 2 1; do stop_node "$dir" "$n"; done
  rm -rf "$dir" "$STATE/dir" "$STATE/sockets"
}

free_port() {   # a free port at or above $1 that is not in $2 (blank-separated)
  local p=$1
  while (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null || [[ " $2 " == *" $p "* ]]; do p=$((p + 1)); done
  echo "$p"
}

start_node() {   # start_node DIR N CLUSTER_ADDRESS [--wsrep-new-cluster]
  local dir=$1 n=$2 address=$3; shift 3
  local d="$dir/n$n"
  mariadbd --no-defaults --datadir="$d/data" --user="$RUN_AS" --port="${CLIENT[$n]}" --bind-address=127.0.0.1 \
      --socket="$d/mysqld.sock" --pid-file="$d/mariadbd.pid" --log-error="$d/error.log" --tmpdir="$d/tmp" \
      --skip-log-bin --binlog-format=ROW --innodb-autoinc-lock-mode=2 --innodb-buffer-pool-size=64M \
      --innodb-flush-log-at-trx-commit=0 --innodb-log-file-size=16M --max-connections=200 \
      --wsrep-on=ON --wsrep-provider="$PROVIDER" --wsrep-cluster-name="$CLUSTER" \
      --wsrep-cluster-address="$address" --wsrep-node-name="n$n" \
      --wsrep-node-address="127.0.0.1:${GCOMM[$n]}" --wsrep-node-incoming-address="127.0.0.1:${CLIENT[$n]}" \
      --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:${SST[$n]}" \
      --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:${GCOMM[$n]};ist.recv_addr=127.0.0.1:${IST[$n]};gcache.size=32M" \
      "$@" </dev/null >/dev/null 2>&1 &
  NODE_PID[$n]=$!
}

wait_synced() {   # wait_synced DIR N SECONDS: 0 once synced, 1 when the node ended or the time ran out
  local i
  for i in $(seq $(($3 * 10))); do
    [[ "$(node_sql "$1" "$2" "SHOW STATUS LIKE 'wsrep_local_state_comment'" | cut -f2)" == Synced ]] && return 0
    kill -0 "${NODE_PID[$2]}" 2>/dev/null || { echo "galera node $2 ended while it started" >&2; return 1; }
    sleep 0.1
  done
  return 1
}

case "$cmd" in
  start)
    for attempt in 1 2 3; do
      stop_cluster
      dir=$(mktemp -d /tmp/tgal.XXXXXX)
      echo "$dir" > "$STATE/dir"
      CLUSTER=tdtest_$(basename "$dir" | tr -cd 'A-Za-z0-9')
      declare -A CLIENT GCOMM IST SST NODE_PID
      taken=""
      for n in 1 2 3; do
        for kind in CLIENT GCOMM IST SST; do
          p=$(free_port $(( 10000 + RANDOM % 9000 )) "$taken")
          taken="$taken $p"
          declare -n slot=$kind; slot[$n]=$p; unset -n slot
        done
        mkdir -p "$dir/n$n/tmp"
      done
      # The nodes run as the unprivileged user: the rsync daemon of a state
      # transfer, started as root, would write as that user anyway.
      mkdir -p "$dir/n1/data" "$dir/n2/data" "$dir/n3/data"
      chmod 755 "$dir"
      chown -R "$RUN_AS" "$dir"/n1 "$dir"/n2 "$dir"/n3
      mariadb-install-db --no-defaults --datadir="$dir/n1/data" --user="$RUN_AS" --tmpdir="$dir/n1/tmp" \
          --auth-root-authentication-method=normal --skip-test-db >"$dir/n1/install.log" 2>&1 || { cat "$dir/n1/install.log" >&2; continue; }
      start_node "$dir" 1 "gcomm://" --wsrep-new-cluster
      if ! wait_synced "$dir" 1 "$WAIT"; then
        echo "galera node 1 did not start (attempt $attempt):" >&2; tail -20 "$dir/n1/error.log" >&2 || true; continue
      fi
      all="gcomm://127.0.0.1:${GCOMM[1]},127.0.0.1:${GCOMM[2]},127.0.0.1:${GCOMM[3]}"
      ok=1
      # One joiner at a time: each takes its state transfer from a synced node.
      for n in 2 3; do
        start_node "$dir" "$n" "$all"
        if ! wait_synced "$dir" "$n" "$WAIT"; then
          echo "galera node $n did not join (attempt $attempt):" >&2; tail -30 "$dir/n$n/error.log" >&2 || true; ok=0; break
        fi
      done
      ((ok)) || continue
      if [[ "$(node_sql "$dir" 1 "SHOW STATUS LIKE 'wsrep_cluster_size'" | cut -f2)" != 3 ]]; then
        echo "galera cluster has not three nodes (attempt $attempt)" >&2; continue
      fi
      printf '%s\n' "$dir/n1/mysqld.sock" "$dir/n2/mysqld.sock" "$dir/n3/mysqld.sock" > "$STATE/sockets"
      exit 0
    done
    stop_cluster
    exit 1
    ;;
  stop) stop_cluster ;;
  status)
    # What each node says of itself and what its error log tells of the
    # cluster: what a test prints when the cluster's work went wrong.
    [[ -f "$STATE/dir" ]] || { echo "no cluster"; exit 0; }
    dir=$(cat "$STATE/dir")
    for n in 1 2 3; do
      echo "== node $n:" $(node_sql "$dir" "$n" "SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS
          WHERE VARIABLE_NAME IN ('WSREP_LOCAL_STATE_COMMENT', 'WSREP_CLUSTER_SIZE', 'WSREP_CLUSTER_STATUS', 'WSREP_READY',
          'WSREP_LAST_COMMITTED', 'WSREP_LOCAL_CERT_FAILURES', 'WSREP_LOCAL_BF_ABORTS', 'WSREP_FLOW_CONTROL_PAUSED')
          ORDER BY VARIABLE_NAME" | tr '\t\n' '= ' || echo "does not answer")
      # Members suspected, left behind or evicted, flow control, errors.
      grep -E -i 'suspect|inactive|non-primary|evict|partition|flow.control|\[ERROR\]' "$dir/n$n/error.log" 2>/dev/null | tail -n 10 || true
      echo "-- last lines:"; tail -n 8 "$dir/n$n/error.log" 2>/dev/null || true
    done
    ;;
  *) echo "usage: $0 start|stop|status STATE_DIR" >&2; exit 2 ;;
esac

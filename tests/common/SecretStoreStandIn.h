#pragma once
// The in-memory secret store every test runs with; emptied before every test.
#include "platform/SecretStore.h"

namespace testsupport {
secrets::MemorySecretStore& secretStore();
}

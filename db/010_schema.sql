-- Main database, schema version 8.
--
-- Text crosses the wire as CP949 bytes with no character-set statement, so
-- every table is latin1 (bytes kept as they are). Collation is chosen per
-- column:
--   * latin1_general_ci for ASCII-only codes and ids (code columns, loginid,
--     menuname, dbid): comparisons ignore letter case, as the program's
--     look-ups on codes and login ids expect;
--   * latin1_bin for everything that can hold Hangul (names, free text):
--     different Korean words never compare equal and sort in CP949 order.
-- A line table's document code refers to its header with ON DELETE CASCADE;
-- both sides carry the same collation.
-- Amounts, prices and quantities are DECIMAL(18,3) — 15 integer digits, as
-- many as the statutory forms print — so that the server's sums are exact and
-- the program reads them as exact decimal text.
-- Every column that names a master record (a customer, an office, a product, a
-- product class) leads an index: the deletes of master records look for the
-- rows that name them with locking reads.
-- Columns are added here by each part of the program that needs them.

CREATE TABLE dbversion (
  dbid VARCHAR(20) COLLATE latin1_general_ci NOT NULL,
  ver INT NOT NULL DEFAULT 0,
  PRIMARY KEY (dbid)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Name / value pairs; a name is deliberately not unique (two workstations can
-- create one option at the same moment; readers take the first row).
CREATE TABLE options (
  optname VARCHAR(100) COLLATE latin1_bin NOT NULL,
  optvalue VARCHAR(255) COLLATE latin1_bin NULL,
  KEY ix_options_optname (optname)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Menus register themselves on first use; menuname is not unique either.
CREATE TABLE app_menu (
  menuid INT NOT NULL AUTO_INCREMENT,
  menuname VARCHAR(100) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  bigo VARCHAR(200) COLLATE latin1_bin NOT NULL DEFAULT '',
  PRIMARY KEY (menuid),
  KEY ix_app_menu_menuname (menuname)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

CREATE TABLE priv_menu (
  menuid INT NOT NULL,
  ucode VARCHAR(2) COLLATE latin1_general_ci NOT NULL,
  PRIMARY KEY (menuid, ucode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- loginpwd is wide enough for a password hash string.
CREATE TABLE local_user (
  code VARCHAR(2) COLLATE latin1_general_ci NOT NULL,
  ocode INT NOT NULL DEFAULT 1,
  name VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  loginid VARCHAR(30) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  loginpwd VARCHAR(255) COLLATE latin1_bin NOT NULL DEFAULT '',
  hidden INT NOT NULL DEFAULT 0,
  PRIMARY KEY (code),
  KEY ix_local_user_loginid (loginid),
  KEY ix_local_user_ocode (ocode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Offices (the issuing businesses). The edit window writes every column on
-- insert and all but code on update; widths are its input limits in bytes.
CREATE TABLE office (
  code INT NOT NULL,
  compname VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  compsn VARCHAR(20) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  email VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  ceoname VARCHAR(20) COLLATE latin1_bin NOT NULL DEFAULT '',
  zipcode VARCHAR(7) COLLATE latin1_bin NOT NULL DEFAULT '',
  addr1 VARCHAR(60) COLLATE latin1_bin NOT NULL DEFAULT '',
  addr2 VARCHAR(40) COLLATE latin1_bin NOT NULL DEFAULT '',
  status VARCHAR(40) COLLATE latin1_bin NOT NULL DEFAULT '',
  item VARCHAR(40) COLLATE latin1_bin NOT NULL DEFAULT '',
  telno1 VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  telno2 VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  fax VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  hpno VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  bigo VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  PRIMARY KEY (code)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Customers. The edit window writes every column on insert; the others
-- (charge, the amounts, loginid, telno2-4 …) keep their defaults until a later
-- part of the program writes them. compalias has no input limit, hence TEXT;
-- the lists filter by office, hidden flag and side, and search names.
CREATE TABLE customer (
  code VARCHAR(6) COLLATE latin1_general_ci NOT NULL,
  ocode INT NOT NULL DEFAULT 1,
  compname VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  compalias TEXT COLLATE latin1_bin NOT NULL DEFAULT '',
  ceoname VARCHAR(20) COLLATE latin1_bin NOT NULL DEFAULT '',
  compsn VARCHAR(15) COLLATE latin1_bin NOT NULL DEFAULT '',
  telno1 VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  fax VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  hpno VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  charge VARCHAR(40) COLLATE latin1_bin NOT NULL DEFAULT '',
  taxmode INT NOT NULL DEFAULT 2,
  zipcode VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  addr1 VARCHAR(60) COLLATE latin1_bin NOT NULL DEFAULT '',
  addr2 VARCHAR(40) COLLATE latin1_bin NOT NULL DEFAULT '',
  status VARCHAR(40) COLLATE latin1_bin NOT NULL DEFAULT '',
  item VARCHAR(40) COLLATE latin1_bin NOT NULL DEFAULT '',
  regdate VARCHAR(10) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  opendate VARCHAR(10) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  closedate VARCHAR(10) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  part INT NOT NULL DEFAULT 2,
  cust_base_buy DECIMAL(18,3) NOT NULL DEFAULT 0,
  cust_base_sale DECIMAL(18,3) NOT NULL DEFAULT 0,
  curn_baln_buy DECIMAL(18,3) NOT NULL DEFAULT 0,
  curn_baln_sale DECIMAL(18,3) NOT NULL DEFAULT 0,
  multypriceno INT NOT NULL DEFAULT 0,
  sale_dc DECIMAL(18,3) NOT NULL DEFAULT 0,
  salestop INT NOT NULL DEFAULT 0,
  limitbaln DECIMAL(18,3) NOT NULL DEFAULT 0,
  loginid VARCHAR(30) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  loginpwd VARCHAR(255) COLLATE latin1_bin NOT NULL DEFAULT '',
  email VARCHAR(40) COLLATE latin1_bin NOT NULL DEFAULT '',
  bigo VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  gcode INT NOT NULL DEFAULT 1,
  hidden INT NOT NULL DEFAULT 0,
  telno2 VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  telno3 VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  telno4 VARCHAR(14) COLLATE latin1_bin NOT NULL DEFAULT '',
  PRIMARY KEY (code),
  KEY ix_customer_list (ocode, hidden, part),
  KEY ix_customer_compname (compname),
  KEY ix_customer_compalias (compalias(40))
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

CREATE TABLE pclass (
  code VARCHAR(4) COLLATE latin1_general_ci NOT NULL,
  name VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  PRIMARY KEY (code)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Products: what a product is, for every office. Columns the edit window
-- never writes keep their defaults (hidden 0: listed); colours are Windows
-- RGB values (red in the low byte), white by default.
CREATE TABLE product_m (
  code VARCHAR(6) COLLATE latin1_general_ci NOT NULL,
  code2 VARCHAR(10) COLLATE latin1_bin NOT NULL DEFAULT '',
  bcode VARCHAR(30) COLLATE latin1_bin NOT NULL DEFAULT '',
  name VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  norm VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  taxmode INT NOT NULL DEFAULT 1,
  packqnt INT NOT NULL DEFAULT 0,
  classcode VARCHAR(4) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  unit VARCHAR(10) COLLATE latin1_bin NOT NULL DEFAULT '',
  bmanage INT NOT NULL DEFAULT 1,
  regdate VARCHAR(10) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  lastmodify VARCHAR(19) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  bigo VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  ccode VARCHAR(6) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  qcode INT NOT NULL DEFAULT 1,
  pic1 VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  pic2 VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  pic3 VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  pic4 VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  pic5 VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  pic6 VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  color INT NOT NULL DEFAULT 16777215,
  bcode2 VARCHAR(30) COLLATE latin1_bin NOT NULL DEFAULT '',
  bcode3 VARCHAR(30) COLLATE latin1_bin NOT NULL DEFAULT '',
  bcode4 VARCHAR(30) COLLATE latin1_bin NOT NULL DEFAULT '',
  bcode5 VARCHAR(30) COLLATE latin1_bin NOT NULL DEFAULT '',
  bcode6 VARCHAR(30) COLLATE latin1_bin NOT NULL DEFAULT '',
  hidden INT NOT NULL DEFAULT 0,
  PRIMARY KEY (code),
  KEY ix_product_m_classcode (classcode),
  KEY ix_product_m_name (name, norm),
  KEY ix_product_m_code2 (code2),
  KEY ix_product_m_ccode (ccode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Prices per product and office; a product's prices go with it.
CREATE TABLE product_d (
  pcode VARCHAR(6) COLLATE latin1_general_ci NOT NULL,
  ocode INT NOT NULL,
  buyprice DECIMAL(18,3) NOT NULL DEFAULT 0,
  saleprice DECIMAL(18,3) NOT NULL DEFAULT 0,
  safeqnt DECIMAL(18,3) NOT NULL DEFAULT 0,
  PRIMARY KEY (pcode, ocode),
  KEY ix_product_d_ocode (ocode),
  CONSTRAINT fk_product_d_pcode FOREIGN KEY (pcode) REFERENCES product_m (code) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Stock quantities, only read by the product pick window.
CREATE TABLE invn_real (
  pcode VARCHAR(6) COLLATE latin1_general_ci NOT NULL,
  scode INT NOT NULL DEFAULT 0,
  ocode INT NOT NULL,
  qnt DECIMAL(18,3) NOT NULL DEFAULT 0,
  PRIMARY KEY (pcode, scode, ocode),
  KEY ix_invn_real_ocode (ocode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Transaction statements. The statement window inserts the header with its
-- first line and then writes one column at a time; prebaln / curbaln are the
-- balances before and after the statement (전미수, 미수금). A line's item text
-- holds a product name and its norm in parentheses (up to 202 bytes).
-- dc is always 0. rev (as in taxlist_m and estimate_m) is the document's
-- revision: every write of the header row or its lines raises it, and a
-- window writes only while the document still has the revision it loaded.
-- ident (likewise) names the document for good: a code is used again once
-- its document is deleted, an ident never, so a window of the deleted
-- document never takes the new one for its own.
CREATE TABLE sale_m (
  code VARCHAR(12) COLLATE latin1_general_ci NOT NULL,
  ocode INT NOT NULL DEFAULT 1,
  ccode VARCHAR(6) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  dealdate VARCHAR(10) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  taxlistno VARCHAR(12) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  bigo VARCHAR(255) COLLATE latin1_bin NOT NULL DEFAULT '',
  prebaln DECIMAL(18,3) NOT NULL DEFAULT 0,
  curbaln DECIMAL(18,3) NOT NULL DEFAULT 0,
  rev INT NOT NULL DEFAULT 0,
  ident BIGINT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (code),
  UNIQUE KEY ux_sale_m_ident (ident),
  KEY ix_sale_m_ccode (ccode),
  KEY ix_sale_m_dealdate (dealdate),
  KEY ix_sale_m_taxlistno (taxlistno),
  KEY ix_sale_m_ocode (ocode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

CREATE TABLE sale_d (
  code VARCHAR(12) COLLATE latin1_general_ci NOT NULL,
  seq INT NOT NULL,
  pname VARCHAR(255) COLLATE latin1_bin NOT NULL DEFAULT '',
  unit VARCHAR(20) COLLATE latin1_bin NOT NULL DEFAULT '',
  qnt DECIMAL(18,3) NOT NULL DEFAULT 0,
  price DECIMAL(18,3) NOT NULL DEFAULT 0,
  amount DECIMAL(18,3) NOT NULL DEFAULT 0,
  tax DECIMAL(18,3) NOT NULL DEFAULT 0,
  dc DECIMAL(18,3) NOT NULL DEFAULT 0,
  PRIMARY KEY (code, seq),
  CONSTRAINT fk_sale_d_code FOREIGN KEY (code) REFERENCES sale_m (code) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Tax invoices and invoices; etax, admission and etaxpubcode are the columns
-- of the upgrade steps to version 5. The invoice window inserts the header
-- with its first line and then writes one column at a time. taxsn, bookno and
-- issueno are the serial, book and number the users may type freely (no key:
-- two invoices may carry the same numbers); part 0 purchase / 1 sales, immd 1
-- typed in the window / 0 made from statements, taxtype 1 taxable / 0 free,
-- recved 0 claim / 1 receipt, blank the blank count of the paper form. The
-- aggregate tables read one office's period (ocode, issuedate), the issuance
-- summary every office's (issuedate).
CREATE TABLE taxlist_m (
  code VARCHAR(12) COLLATE latin1_general_ci NOT NULL,
  taxsn INT NOT NULL DEFAULT 0,
  bookno INT NOT NULL DEFAULT 0,
  issueno INT NOT NULL DEFAULT 0,
  ocode INT NOT NULL DEFAULT 1,
  part INT NOT NULL DEFAULT 1,
  immd INT NOT NULL DEFAULT 1,
  taxtype INT NOT NULL DEFAULT 1,
  ccode VARCHAR(6) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  issuedate VARCHAR(10) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  blank INT NOT NULL DEFAULT 0,
  bigo VARCHAR(255) COLLATE latin1_bin NOT NULL DEFAULT '',
  recved INT NOT NULL DEFAULT 1,
  etax INT NOT NULL DEFAULT 0,
  admission TINYINT UNSIGNED NOT NULL DEFAULT 1,
  etaxpubcode VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  rev INT NOT NULL DEFAULT 0,
  ident BIGINT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (code),
  UNIQUE KEY ux_taxlist_m_ident (ident),
  KEY ix_taxlist_m_ccode (ccode),
  KEY ix_taxlist_m_numbers (ocode, part, issuedate),
  KEY ix_taxlist_m_office_date (ocode, issuedate),
  KEY ix_taxlist_m_issuedate (issuedate)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Invoice lines: seq 1..4 is the row of the window's item grid; dealdate is
-- the line's "MM-DD" (or '').
CREATE TABLE taxlist_d (
  code VARCHAR(12) COLLATE latin1_general_ci NOT NULL,
  seq INT NOT NULL,
  dealdate VARCHAR(5) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  pname VARCHAR(255) COLLATE latin1_bin NOT NULL DEFAULT '',
  unit VARCHAR(20) COLLATE latin1_bin NOT NULL DEFAULT '',
  qnt DECIMAL(18,3) NOT NULL DEFAULT 0,
  price DECIMAL(18,3) NOT NULL DEFAULT 0,
  amount DECIMAL(18,3) NOT NULL DEFAULT 0,
  tax DECIMAL(18,3) NOT NULL DEFAULT 0,
  PRIMARY KEY (code, seq),
  CONSTRAINT fk_taxlist_d_code FOREIGN KEY (code) REFERENCES taxlist_m (code) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Estimates; the lines carry the estimate's code in mcode. The text columns
-- are as wide as the estimate window lets a user type (bytes); vattype is the
-- estimate's VAT mode (0 separate, 1 included, 2 exempt), a label only: the
-- lines carry no VAT. The pick window lists an office's estimates by date.
CREATE TABLE estimate_m (
  code VARCHAR(12) COLLATE latin1_general_ci NOT NULL,
  ocode INT NOT NULL DEFAULT 1,
  ccode VARCHAR(6) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  estidate VARCHAR(10) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  derivedate VARCHAR(10) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  title VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  amount DECIMAL(18,3) NOT NULL DEFAULT 0,
  vattype INT NOT NULL DEFAULT 1,
  refer VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  validate VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  paytype VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  bigo VARCHAR(1000) COLLATE latin1_bin NOT NULL DEFAULT '',
  state INT NOT NULL DEFAULT 0,
  rev INT NOT NULL DEFAULT 0,
  ident BIGINT NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (code),
  UNIQUE KEY ux_estimate_m_ident (ident),
  KEY ix_estimate_m_ccode (ccode),
  KEY ix_estimate_m_date (ocode, estidate)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Estimate lines, numbered by seq within their estimate (gaps stay); pcode is
-- the product ('000000' for a name typed freely).
CREATE TABLE estimate_d (
  mcode VARCHAR(12) COLLATE latin1_general_ci NOT NULL,
  seq INT NOT NULL,
  pcode VARCHAR(6) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  pname VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  pnorm VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  unit VARCHAR(10) COLLATE latin1_bin NOT NULL DEFAULT '',
  qnt DECIMAL(18,3) NOT NULL DEFAULT 0,
  price DECIMAL(18,3) NOT NULL DEFAULT 0,
  amount DECIMAL(18,3) NOT NULL DEFAULT 0,
  PRIMARY KEY (mcode, seq),
  KEY ix_estimate_d_pcode (pcode),
  CONSTRAINT fk_estimate_d_mcode FOREIGN KEY (mcode) REFERENCES estimate_m (code) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Cash book: entries get auto-increment ids. The account is copied into a
-- line as text, so renaming or deleting an account leaves its lines alone.
-- The carried balance of a period sums income - outlay over the lines before
-- it; the two indexes hold everything that sum reads, per office and over all
-- offices, so it never touches the rows.
CREATE TABLE cashbook (
  code INT NOT NULL AUTO_INCREMENT,
  ocode INT NOT NULL DEFAULT 1,
  sdate VARCHAR(10) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  ctype INT NOT NULL DEFAULT 0,
  subcode INT NOT NULL DEFAULT 0,
  acntname VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  detail VARCHAR(255) COLLATE latin1_bin NOT NULL DEFAULT '',
  income DECIMAL(18,3) NOT NULL DEFAULT 0,
  outlay DECIMAL(18,3) NOT NULL DEFAULT 0,
  PRIMARY KEY (code),
  KEY ix_cashbook_office_balance (ocode, sdate, income, outlay),
  KEY ix_cashbook_balance (sdate, income, outlay)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Account names of the cash book; section 0 income, 1 expense.
CREATE TABLE accounts (
  code INT NOT NULL AUTO_INCREMENT,
  name VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  section SMALLINT NOT NULL DEFAULT 1,
  PRIMARY KEY (code)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Bank books and cards a cash-book line is settled through; made outside
-- the program, only read by it.
CREATE TABLE bankbook (
  code INT NOT NULL,
  ocode INT NOT NULL DEFAULT 1,
  bkname VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  name VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  `number` VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  hidden INT NOT NULL DEFAULT 0,
  PRIMARY KEY (code),
  KEY ix_bankbook_ocode (ocode)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

CREATE TABLE crcard (
  code INT NOT NULL,
  name VARCHAR(50) COLLATE latin1_bin NOT NULL DEFAULT '',
  hidden INT NOT NULL DEFAULT 0,
  PRIMARY KEY (code)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- The schedule book and its start-up reminder.
CREATE TABLE schedules (
  seq INT NOT NULL AUTO_INCREMENT,
  ocode INT NOT NULL DEFAULT 1,
  sdate VARCHAR(10) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  stime VARCHAR(5) COLLATE latin1_general_ci NOT NULL DEFAULT '',
  `note` TEXT COLLATE latin1_bin NULL,
  hidden INT NOT NULL DEFAULT 0,
  cyclic INT NOT NULL DEFAULT 0,
  PRIMARY KEY (seq),
  KEY ix_schedules_ocode_sdate (ocode, sdate)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Delivery cars and construction sites, only read by name look-ups.
CREATE TABLE delcar (
  code INT NOT NULL,
  carno VARCHAR(30) COLLATE latin1_bin NOT NULL DEFAULT '',
  PRIMARY KEY (code)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

CREATE TABLE constrt (
  code INT NOT NULL,
  constname VARCHAR(100) COLLATE latin1_bin NOT NULL DEFAULT '',
  PRIMARY KEY (code)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

-- Markers of units of work (version 6): a unit writes its random token here
-- inside its transaction, so that after a COMMIT whose answer was lost the
-- program can tell whether the server committed it. Rows older than a week
-- are removed at start-up.
CREATE TABLE unit_marks (
  token CHAR(32) COLLATE latin1_general_ci NOT NULL,
  made TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (token),
  KEY ix_unit_marks_made (made)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_bin;

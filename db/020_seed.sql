-- First rows of a fresh database. Korean text is written as CP949 bytes.

INSERT INTO dbversion (dbid, ver) VALUES ('main', 8);

-- The identification text start-up compares (the program never writes it).
INSERT INTO options (optname, optvalue) VALUES ('appname', 'VelanSoft TarixC/S');

-- Office 1 with its placeholder name '벨란Soft(본사)'; the main window asks
-- for the real name while it is still this text.
INSERT INTO office (code, compname, compsn, email) VALUES (1, X'BAA7B6F5536F667428BABBBBE729', '', '');

-- The administrator: login ADMIN, empty password until changed.
INSERT INTO local_user (code, ocode, name, loginid, loginpwd, hidden)
  VALUES ('00', 1, X'B0FCB8AEC0DA', 'ADMIN', '', 0);

-- Product class '0001' ('기본') and the reserved unregistered product
-- '000000' ('미등록상품').
INSERT INTO pclass (code, name) VALUES ('0001', X'B1E2BABB');
INSERT INTO product_m (code, classcode, name, norm) VALUES ('000000', '0001', X'B9CCB5EEB7CFBBF3C7B0', '');

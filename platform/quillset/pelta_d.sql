-- The operator control's second data file; the stand-in keeps only its
-- format version.
CREATE TABLE data_info (name VARCHAR(32) PRIMARY KEY, value VARCHAR(64));
INSERT INTO data_info VALUES ('format', '1');

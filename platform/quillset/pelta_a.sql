-- The operator control's address data as its stand-in delivers it: the
-- company book's department links and names. The demo account (member
-- 4294977297) belongs to department 1001.
CREATE TABLE address_link (al_type VARCHAR(2), mi_seqno INT, ad_seqno INT, ag_seqno INT, al_udate DATETIME);
CREATE TABLE address_group (ag_type VARCHAR(2), mi_seqno INT, ag_seqno INT, ag_name VARCHAR(50));
INSERT INTO address_link VALUES ('3', 4294977297, 4294977297, 1001, '2025-01-01 00:00:00');
INSERT INTO address_group VALUES ('3', 4294977297, 1001, '영업1팀');

-- The unit codes of this installation. The publisher's own list of
-- two-character unit codes is not at hand, so these codes are this
-- installation's: they cover the unit names of the client folder's
-- TaniMei.tb. A site that has the publisher's list replaces the rows of
-- 単位TB with it.
INSERT INTO "単位TB" ("単位コード", "単位名称") VALUES
 ('01', 'm'), ('02', 'm2'), ('03', 'm3'), ('04', 't'), ('05', 'kg'),
 ('06', '本'), ('07', '個'), ('08', '式'), ('09', '人'), ('10', '日'),
 ('11', '時間'), ('12', '台'), ('13', '回'), ('14', '箇所'), ('15', '枚'),
 ('16', '組'), ('17', '基'), ('18', '袋'), ('19', 'L'), ('20', 'h'),
 ('21', 'hr'), ('22', '月'), ('23', '孔'), ('24', '空m3'), ('25', '掛m2');

-- Sample correspondence rows: price-book items of the sample price-book
-- file mapped to the starter basic unit prices of the Kisotan folder, so
-- that 互換ﾓｰﾄﾞ reprices them. A site lists its own items here.
INSERT INTO "対照TB" ("KbCode", "VrkCode") VALUES
 ('1201010110', 'U000000010'),
 ('1201010180', 'U000000080'),
 ('1303020140', 'U000000070'),
 ('1303050140', 'U000000020'),
 ('1401010213', 'U000000030'),
 ('4101020010', 'U000000040'),
 ('4101010010', 'U000000060'),
 ('1502010012', 'U000000050'),
 ('8101000010', 'T000000010'),
 ('8101000020', 'T000000020'),
 ('8101000040', 'T000000040');

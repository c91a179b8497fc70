-- TanSrh/bud/bukka.bud: the classification lists of search files made from
-- 建設物価 price books. It is built after Bunrui.tb's own scripts, so its
-- major and middle classes are those of Bunrui.tb's 建設物価 tree (the first
-- two and four digits of the item codes, which the import writes into 分類);
-- the price book has no third level here, so a middle class is the deepest
-- choice and matches 分類 as a number.
CREATE TABLE "大分類" (
    "Key" INTEGER PRIMARY KEY,
    "区分1" INTEGER NOT NULL,
    "名称" TEXT NOT NULL DEFAULT ''
);
CREATE TABLE "中分類" (
    "Key" INTEGER PRIMARY KEY,
    "区分1" INTEGER NOT NULL,
    "区分2" INTEGER NOT NULL,
    "名称" TEXT NOT NULL DEFAULT ''
);
CREATE TABLE "小分類" (
    "Key" INTEGER PRIMARY KEY,
    "区分1" INTEGER NOT NULL,
    "区分2" INTEGER NOT NULL,
    "区分3" INTEGER NOT NULL,
    "名称" TEXT NOT NULL DEFAULT ''
);
INSERT INTO "大分類" ("区分1", "名称")
    SELECT 区分1, 名称 FROM 建設物価大分類 ORDER BY 区分1;
INSERT INTO "中分類" ("区分1", "区分2", "名称")
    SELECT 区分1, 区分2, 名称 FROM 建設物価中分類 ORDER BY 区分1, 区分2;

DROP TABLE 基礎単価小分類;
DROP TABLE 基礎単価中分類;
DROP TABLE 基礎単価大分類;
DROP TABLE 施工単価小分類;
DROP TABLE 施工単価中分類;
DROP TABLE 施工単価大分類;
DROP TABLE 建設物価小分類;
DROP TABLE 建設物価中分類;
DROP TABLE 建設物価大分類;

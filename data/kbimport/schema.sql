-- Kbimport.inf: the tables the price-book import reads, opened read only.
-- 単位TB names the two-character unit codes of the price-book file;
-- 対照TB maps price-book item codes to an installation's own basic
-- unit-price codes for 互換ﾓｰﾄﾞ.
CREATE TABLE "単位TB" (
    "単位コード" TEXT NOT NULL PRIMARY KEY,
    "単位名称" TEXT NOT NULL DEFAULT ''
);

CREATE TABLE "対照TB" (
    "KbCode" TEXT NOT NULL PRIMARY KEY,
    "VrkCode" TEXT NOT NULL
);

-- kts.def: the template every unit-price search file is copied from.
-- D_基礎単価 holds the prices; a code appears once per generation
-- (単価管理番号), so no writer can add it twice. 分類データタイプ names the
-- classification file (TanSrh/bud/<type>.bud) of the file's prices.
CREATE TABLE "D_基礎単価" (
    "単価管理番号" INTEGER NOT NULL DEFAULT 0,
    "コード" TEXT NOT NULL DEFAULT '',
    "分類" TEXT NOT NULL DEFAULT '',
    "費目" TEXT NOT NULL DEFAULT '',
    "名称" TEXT NOT NULL DEFAULT '',
    "規格" TEXT NOT NULL DEFAULT '',
    "単位" TEXT NOT NULL DEFAULT '',
    "単価" TEXT NOT NULL DEFAULT '',
    "摘要" TEXT NOT NULL DEFAULT '',
    "メモ" TEXT
);
CREATE UNIQUE INDEX "D_基礎単価_コード" ON "D_基礎単価" ("単価管理番号", "コード");

CREATE TABLE "分類データタイプ" (
    "分類データタイプ" TEXT NOT NULL DEFAULT ''
);

-- 施工単価データベース Tan.std. A construction unit price is its header in
-- D_施工単価H and the rows of D_施工単価G with the same 単価管理番号 and
-- 親コード = its コード. Quantities, prices and amounts are decimal text.
-- Header and rows are kept in key order (WITHOUT ROWID): a header is one
-- search, the rows of one unit price lie together, and the classes write a
-- record back through the key it was read with.
CREATE TABLE "D_施工単価H" (
    "単価管理番号" INTEGER NOT NULL DEFAULT 0,
    "コード" TEXT NOT NULL,
    "分類" TEXT,
    "名称" TEXT,
    "規格" TEXT,
    "単位" TEXT,
    "単価" TEXT,
    "数量" TEXT,
    "総額" TEXT,
    "摘要" TEXT,
    "メモ" TEXT,
    "細別" TEXT,
    "標準数量" TEXT,
    "使用フラグ" INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY ("単価管理番号", "コード")
) WITHOUT ROWID;
CREATE INDEX "D_施工単価H_分類" ON "D_施工単価H" ("単価管理番号", "分類");

-- Rows are deleted and inserted again whenever their unit price is written,
-- so a relation to the header would only get in the way of writers that put
-- rows in before their header; the writers keep the pair together instead.
CREATE TABLE "D_施工単価G" (
    "単価管理番号" INTEGER NOT NULL DEFAULT 0,
    "行番号" INTEGER NOT NULL,
    "親コード" TEXT NOT NULL,
    "コード" TEXT,
    "分類" TEXT,
    "名称" TEXT,
    "規格" TEXT,
    "単位" TEXT,
    "数量" TEXT,
    "総額" TEXT,
    "単価" TEXT,
    "摘要" TEXT,
    "細別" TEXT,
    "メモ" TEXT,
    "式" TEXT,
    "費目0" TEXT,
    "費目1" TEXT,
    "費目2" TEXT,
    "費目3" TEXT,
    "費目4" TEXT,
    "費目5" TEXT,
    "費目6" TEXT,
    "費目7" TEXT,
    "費目8" TEXT,
    "費目9" TEXT,
    PRIMARY KEY ("単価管理番号", "親コード", "行番号")
) WITHOUT ROWID;
CREATE INDEX "D_施工単価G_コード" ON "D_施工単価G" ("単価管理番号", "コード");

CREATE TABLE "D_施工単価管理" (
    "単価管理番号" INTEGER NOT NULL PRIMARY KEY,
    "区分" INTEGER NOT NULL DEFAULT 0,
    "単価名" TEXT,
    "地域" TEXT,
    "年度" TEXT,
    "備考" TEXT
);

-- Design documents of the old data version; written only by the conversion
-- of old data.
CREATE TABLE "D_設計書H" (
    "単価管理番号" INTEGER NOT NULL DEFAULT 0,
    "コード" TEXT NOT NULL,
    "分類" TEXT,
    "名称" TEXT,
    "規格" TEXT,
    "単位" TEXT,
    "数量" TEXT,
    "単価" TEXT,
    "総額" TEXT,
    "摘要" TEXT,
    "細別" TEXT,
    PRIMARY KEY ("単価管理番号", "コード")
);

CREATE TABLE "D_設計書G" (
    "単価管理番号" INTEGER NOT NULL DEFAULT 0,
    "行番号" INTEGER NOT NULL,
    "親コード" TEXT NOT NULL,
    "コード" TEXT,
    "分類" TEXT,
    "名称" TEXT,
    "規格" TEXT,
    "単位" TEXT,
    "数量" TEXT,
    "総額" TEXT,
    "単価" TEXT,
    "摘要" TEXT,
    "細別" TEXT,
    "メモ" TEXT,
    "式" TEXT,
    "費目0" TEXT,
    "費目1" TEXT,
    "費目2" TEXT,
    "費目3" TEXT,
    "費目4" TEXT,
    "費目5" TEXT,
    "費目6" TEXT,
    "費目7" TEXT,
    "費目8" TEXT,
    "費目9" TEXT,
    PRIMARY KEY ("単価管理番号", "親コード", "行番号")
);

CREATE TABLE "D_設計書管理" (
    "単価管理番号" INTEGER NOT NULL PRIMARY KEY,
    "区分" INTEGER NOT NULL DEFAULT 0,
    "単価名" TEXT,
    "地域" TEXT,
    "年度" TEXT,
    "備考" TEXT
);

-- Header data of jobs kept with the construction unit prices (estimate
-- number, dates, client, job, site, period, summary, price, tax, cost and the
-- addressing of an estimate); written by the conversion of old job files.
CREATE TABLE "D_基本工事情報" (
    "工事管理番号" INTEGER NOT NULL PRIMARY KEY,
    "工事番号" TEXT,
    "工事保存名" TEXT,
    "基礎単価参照先" INTEGER,
    "施工単価参照先" INTEGER,
    "見積書番号" TEXT,
    "年度" TEXT,
    "年" TEXT,
    "月" TEXT,
    "日" TEXT,
    "工事名" TEXT,
    "発注者" TEXT,
    "工事場所" TEXT,
    "工期開始年" TEXT,
    "工期開始月" TEXT,
    "工期開始日" TEXT,
    "工期終了年" TEXT,
    "工期終了月" TEXT,
    "工期終了日" TEXT,
    "工事概要1" TEXT,
    "工事概要2" TEXT,
    "工事概要3" TEXT,
    "工事価格" TEXT,
    "消費税" TEXT,
    "工事費" TEXT,
    "見積有効期限" TEXT,
    "支払条件" TEXT,
    "備考" TEXT,
    "宛先1" TEXT,
    "宛先2" TEXT,
    "住所会社" TEXT,
    "住所会社2" TEXT,
    "契約者名" TEXT,
    "問い合わせ先" TEXT,
    "担当者名" TEXT,
    "tel" TEXT,
    "fax" TEXT
);

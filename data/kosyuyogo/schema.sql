-- KosyuYogo.tb: the work terms by their reading. There is no key: a term is
-- the pair (かな, 名称), and two equal rows may exist. The program limits both
-- texts to 20 characters.
CREATE TABLE 工種用語 (
    かな TEXT,
    名称 TEXT
);

-- Loaded after demo.sql (the files load in name order), whose list it renames.
-- The registration sheet (엑셀신규/해지): a sheet's row classes are the settle
-- methods named "CMS" and "신용카드결제", so the demo's method 1 is named "CMS".
-- The sheet itself is db/demo/신규0315.xls, which tools/run.sh puts in the data root.
UPDATE kelt_1.comboload SET combotext = 'CMS' WHERE cboinx = 1 AND combodivide = 'settleacnt';

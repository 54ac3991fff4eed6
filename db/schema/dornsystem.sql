-- The operator's database `dornsystem`, as the program expects it.
CREATE DATABASE IF NOT EXISTS dornsystem CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

-- The operator's database `dornsystem_old`, as the program expects it.
CREATE DATABASE IF NOT EXISTS dornsystem_old CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

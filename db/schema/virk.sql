-- The operator's database `virk`, as the program expects it.
CREATE DATABASE IF NOT EXISTS virk CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

-- The operator's database `ravo`, as the program expects it.
CREATE DATABASE IF NOT EXISTS ravo CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

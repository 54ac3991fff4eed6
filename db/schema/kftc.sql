-- The operator's database `kftc`, as the program expects it.
CREATE DATABASE IF NOT EXISTS kftc CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

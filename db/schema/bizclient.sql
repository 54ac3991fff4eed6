-- The operator's database `bizclient`, as the program expects it.
CREATE DATABASE IF NOT EXISTS bizclient CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

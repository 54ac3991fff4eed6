-- The operator's database `quelo`, as the program expects it.
CREATE DATABASE IF NOT EXISTS quelo CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

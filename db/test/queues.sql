-- The relay queues of a test server, filled as an operator's are. Their record
-- tables hold every file ever queued, so the server reads one file's records by
-- u_inx. In a table of a few rows it scans the whole table instead, and two
-- programs queueing at once (as the tests do) each wait for the other's new rows
-- at the closing update: a deadlock. These rows belong to no queued file
-- (u_inx below 0, one each, so the index's figures stay those of distinct files).
INSERT INTO ravo.filedetail (u_inx, u_seq, u_detail)
SELECT -(a.n + 10 * b.n + 100 * c.n + 1000 * d.n + 1), '', ''
FROM (SELECT 0 n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
      UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) a
CROSS JOIN (SELECT 0 n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
      UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) b
CROSS JOIN (SELECT 0 n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
      UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) c
CROSS JOIN (SELECT 0 n UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
      UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) d;
INSERT INTO ravo.agreefiledetail (u_inx, u_seq, u_detail) SELECT u_inx, u_seq, u_detail FROM ravo.filedetail WHERE u_inx < 0;
INSERT INTO quelo.filedetail (u_inx, u_seq, u_detail) SELECT u_inx, u_seq, u_detail FROM ravo.filedetail WHERE u_inx < 0;
ANALYZE TABLE ravo.filedetail, ravo.agreefiledetail, quelo.filedetail;

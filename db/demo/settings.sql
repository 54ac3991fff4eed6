-- Program settings of the demo head office: the card channel beside KFTC,
-- automatic withdrawal on for both (as the operator sets it), with days to show.
UPDATE dornsystem.admin_company
SET settle_div = '0001', kftc_auto_use = 'Y', kftc_autofileflags = 'NY', kftc_autoday = '[5],[15],[0],[0],[0]',
    kftc_autoopt = 'Y', credit_auto_use = 'Y', credit_autoday = '[10],[25],[0],[0],[0]', credit_autoopt = 'N',
    checkexcept_use = 'N', ignorenonpay_use = 'N'
WHERE inx = 1;

const file = tempfile("F") + ".csv";
copytocsv(file,
    ["engeno", "engename", "contact", "qty1", "qty2", "qty3", "qty4", "amount1", "amount2", "amount3", "amount4",
     "amount5", "amount6", "amount7", "amount8", "amount9", "amount10", "persent"],
    ["工程代號", "工程名稱", "聯絡人", lcPtkind11 + "數量", lcPtkind21 + "數量", lcPtkind31 + "數量",
     lcPtkind41 + "數量", lcPtkind51, "合約總價", "請款金額", lcPtkind61, lcPtkind71, lcPtkind81, lcPtkind91,
     "其他支出", "支出合計", "盈餘(墊付)", "盈餘率"]);
excelopen(file, 1);

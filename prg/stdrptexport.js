// 匯出程式範本:把報表的全部資料存成 CSV 檔,再以試算表程式開啟。
// 只要部分欄位時,可寫成 copytocsv(file, ["quotno", "tamount"], ["估價單號", "總計"]);
const file = tempfile("F") + ".csv";
copytocsv(file);
excelopen(file, 1);

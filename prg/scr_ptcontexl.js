// 工程總表Excel匯出:在此設定各欄位要加總的單據類別名稱(與單據類別資料的「類別名稱」相同)。
// 畫面開啟時執行一次;修改後須重新開啟畫面才生效。未設定的欄位不加總任何單據,
// 不屬於下列任何類別的進貨單,其總計列入「其他支出」(amount8)。
//
// 數量欄(進貨明細數量):
ooKey.ptkind11 = "";   // qty1
ooKey.ptkind21 = "";   // qty2
ooKey.ptkind22 = "";   // qty2 的第二個類別
ooKey.ptkind31 = "";   // qty3
ooKey.ptkind41 = "";   // qty4
// 金額欄(進貨單總計):
ooKey.ptkind51 = "";   // amount1,不列入支出合計
ooKey.ptkind61 = "";   // amount4,以下四個類別合併
ooKey.ptkind62 = "";
ooKey.ptkind63 = "";
ooKey.ptkind64 = "";
ooKey.ptkind71 = "";   // amount5
ooKey.ptkind72 = "";
ooKey.ptkind73 = "";
ooKey.ptkind74 = "";
ooKey.ptkind81 = "";   // amount6
ooKey.ptkind82 = "";
ooKey.ptkind83 = "";
ooKey.ptkind91 = "";   // amount7

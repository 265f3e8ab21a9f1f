// 工程請款資料管理(debt)的調整程式:每次開啟這個畫面時執行,ooKey 就是這個畫面。
// 例如改一個欄位的名稱,或藏起一個欄位:
//     ooKey.label1.caption = "新名稱";
//     ooKey.getkey1.visible = false;

#pragma once

namespace tests {

// Replaces the boilerplate masters of the loaded "BaseXML.xml" (所見文例, 所見文内容, 外国語観点名, 総合所見文) by a
// small set for a grade-4 class, in memory only:
// - 教科などの学習: 国語 話す・聞く (102: 1001 and 1002 in grade 4, 1003 in grade 3 only), 国語 書く (103: 1004),
//   算数 知識・技能 (304: 3001, 3002 of equal keys' order check: 3002 before 3001 in the document), 道徳 (9901: 9901),
//   and 外国語活動 (subject 75) kept apart;
// - 外国語活動: 聞くこと (7501: 7501), 話すこと (7502: 7502 in grade 3 only), 書くこと (7503: no sentence);
// - 特別活動: 学級活動 (7021, rank 2: 7201 and 7202), 児童会活動 (7022, rank 1: 7203), クラブ活動 (7023, grade 5 only);
// - その他の活動: 地域の活動 (7041, no grade flag: two rows of code 7401, the cleaning then the festival);
// - 総合的な学習 of grade 4: 環境の課題設定 (1/1: 8001, 8002), 環境のまとめ (1/2: 8003), 福祉の課題設定 (2/1: 8004); a
//   grade-5 row (1/1: 8005).
// False when the document could not be loaded.
bool InstallBoilerplateMasters();

}  // namespace tests

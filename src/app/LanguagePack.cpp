/*
 * Holds the interface texts in Korean, English, Spanish and Chinese and serves them by key. The
 * source data has one column per language; buildTable() cuts one column out into a TextTable,
 * which holds single texts and lists side by side. LanguagePack::TEXT() builds the four tables on
 * its first call and picks one by language code. The column number ties this together: text rows,
 * tag lists, topic lists, the table array and LANGUAGE_ORDER() must keep the same language order.
 * A failed lookup falls back to an empty value, an unknown language to Korean.
 */
#include "src/app/LanguagePack.h"

#include <array>

namespace app {

namespace {

// The institution behind the course, its foundation and its learning portal.
constexpr const char* ORVEL_KO = "다솜 한국어 학당";
// These name constants feed only the rows ORVEL, ORVEL_FD and PEMRA_ORVEL. BTN_ORVEL, with its
// line break inside the name, PO_LOGIN and INTRO_OV spell the names out themselves, as do the
// Spanish and Chinese columns, so a change of name has to be made there too.
constexpr const char* ORVEL_EN = "Dasom Korean Academy";
constexpr const char* ORVEL_FD_KO = "다솜 문화재단";
constexpr const char* PORTAL_KO = "다솜 배움터";
constexpr const char* PORTAL_EN = "Dasom Learning Portal";

// One row per text key: Korean, English, Spanish, Chinese.
struct TextRow {
    const char* key;
    // The position is the column given to buildTable(): 2 is Spanish. All four must be filled in,
    // because a value left out is a null pointer, and buildTable() makes a std::string from it,
    // which needs a real text.
    std::array<const char*, 4> values; // ko, en, es, zh
};

// Each key has its four translations in one row. '#' marks the place of a value that
// fillPlaceholder() puts in; it must appear equally often in the four texts of a row, with the
// values in the same order: REVIEW_RESULT takes the total first and the right answers second in
// all of them. A line break may fall elsewhere or be absent in another language, as in
// INFO_GAME_1, where the English text has none.
const std::vector<TextRow>& textRows() {
    static const std::vector<TextRow> rows = {
        {"INFO", {"안내", "Help", "Aviso", "提示"}},
        {"BTN_CONFIRM", {"확인", "Confirm", "Aceptar", "确认"}},
        {"BTN_CANCEL", {"취소", "Cancel", "Cancelar", "取消"}},
        {"INFO_CONN",
         {"인터넷 연결을 확인해주세요.", "Please check your Internet connection.",
          "Compruebe su conexión a Internet.", "请检查网络连接。"}},
        {"WARN_EXIT",
         {"앱을 종료하시겠습니까?", "Do you want to quit?", "¿Desea salir de la aplicación?",
          "要退出应用吗？"}},
        {"WARN_CANCEL_SIGN",
         {"가입을 취소하시겠습니까?", "Cancel sign-up?", "¿Cancelar el registro?", "要取消注册吗？"}},
        {"BTN_STUDY", {"학습하기", "Study", "Estudiar", "学习"}},
        {"BTN_GAME", {"게임하기", "Play game", "Jugar", "玩游戏"}},
        {"BTN_ORVEL",
         {"다솜\n한국어 학당", "Dasom Korean\nAcademy", "Academia Coreana\nDasom", "多颂\n韩国语学堂"}},
        {"PUP_STUDY", {"학습 목표", "Study goals", "Objetivos", "学习目标"}},
        {"GRM_STUDY", {"문법 학습", "Grammar", "Gramática", "语法学习"}},
        {"INFO_GAME_1",
         {"Lesson #에서 학습한 내용으로\n게임을 시작합니다.", "Starting game with content from Lesson #",
          "El juego empieza con el contenido\nde la Lesson #.", "将用 Lesson # 学过的内容\n开始游戏。"}},
        {"INFO_GAME_3",
         {"게임을 시작하기 전에 Lesson #을 모두\n학습하시는 것을 권장합니다.",
          "We recommend that you complete\nLesson # before playing the game.",
          "Le recomendamos completar\nla Lesson # antes de jugar.",
          "建议在开始游戏前\n学完 Lesson # 的全部内容。"}},
        {"GAME_RETURN", {"돌아가기", "Go back", "Volver", "返回"}},
        {"RETRY", {"재시도", "Try again", "Reintentar", "重试"}},
        {"WRONG_SENTENCE",
         {"이 문장은 잘못된 문장입니다.", "This sentence is incorrect.", "Esta oración es incorrecta.",
          "这个句子是错误的。"}},
        {"RIGHT_SENTENCE",
         {"이 문장은 올바른 문장입니다.", "This sentence is correct.", "Esta oración es correcta.",
          "这个句子是正确的。"}},
        {"SET_LANGUAGE", {"언어설정", "Language setting", "Idioma", "语言设置"}},
        {"LOGIN", {"로그인", "Log in", "Iniciar sesión", "登录"}},
        {"PO_LOGIN",
         {"다솜 배움터 로그인", "Log in to Dasom Learning Portal", "Entrar en Dasom Learning Portal",
          "登录多颂学习园地"}},
        {"INFO_ID_PW",
         {"아이디 또는 비밀번호를 확인해주세요.", "Please confirm your ID or Password.",
          "Compruebe su usuario o contraseña.", "请确认账号或密码。"}},
        {"HOMEPAGE", {"홈페이지", "Homepage ", "Página web", "主页"}},
        {"CRT_OFFLINE",
         {"오프라인 계정 생성", "Offline account creation", "Crear cuenta sin conexión", "创建离线账户"}},
        {"INFO_OFFLINE",
         {"오프라인으로 계정을 생성할 경우 일부 부가 기능을 사용할 수 없으며 휴대폰 분실 혹은 교체 시 학습 "
          "내용이 보존되지 않습니다.",
          "If you create an offline account, you may not be able to use some of additional functions and the "
          "content that you study will not be preserved if you lose or switch mobile phone.",
          "Con una cuenta sin conexión no podrá usar algunas funciones adicionales, y lo que haya estudiado "
          "no "
          "se conservará si pierde o cambia de teléfono.",
          "创建离线账户后，部分附加功能将无法使用；手机丢失或更换时，学习记录也不会保留。"}},
        {"CRT_PROFILE", {"프로필 생성", "Create a profile ", "Crear perfil", "创建个人资料"}},
        {"NAME",
         {"이름 (한글/한자 8자, 영문 16자)", "Name (16 characters maximum)", "Nombre (máximo 16 caracteres)",
          "姓名（汉字8个，英文16个）"}},
        {"NATION", {"국가", "Country", "País", "国家"}},
        {"CREATE", {"생성", "Create", "Crear", "创建"}},
        {"INFO_AVT",
         {"자신의 아바타를 등록해주세요.", "Register your avatar.", "Cree su avatar.", "请创建自己的头像。"}},
        {"INFO_NAME",
         {"자신의 이름을 입력해주세요.", "Enter your name.", "Escriba su nombre.", "请输入您的姓名。"}},
        {"INFO_NATION",
         {"자신의 국가를 선택해주세요.", "Choose your country.", "Elija su país.", "请选择您的国家。"}},
        {"SETTING", {"설정", "Settings", "Ajustes", "设置"}},
        {"PROFILE", {"프로필", "Profile", "Perfil", "个人资料"}},
        {"LANGUAGE", {"언어", "Language", "Idioma", "语言"}},
        {"INFO_NO_POST",
         {"아직 글이 없습니다. 첫 글을 남겨 보세요.", "No posts yet. Be the first to write one.",
          "Todavía no hay publicaciones. Escriba la primera.", "还没有帖子，来写第一篇吧。"}},
        {"INFO_CHOOSE_CHAPTER",
         {"질문할 챕터를 먼저 선택해주세요.", "Choose the chapter of your question first.",
          "Elija primero el capítulo de su pregunta.", "请先选择要提问的章节。"}},
        // Keys that no screen shows today; kept complete in every table.
        {"INFO_LANGUAGE",
         {"사용할 언어를 선택해주세요.", "Choose your language.", "Elija su idioma.", "请选择使用的语言。"}},
        {"INFO_AVA2",
         {"아바타를 꾸며 보세요.", "Dress up your avatar.", "Personalice su avatar.", "来装扮你的头像吧。"}},
        {"GENDER", {"성별", "Gender", "Sexo", "性别"}},
        {"SKIN_COLOR", {"피부색", "Skin color", "Color de piel", "肤色"}},
        {"HAIR_COLOR", {"머리 색", "Hair color", "Color de pelo", "发色"}},
        {"HAIR_STYLE", {"헤어스타일", "Hairstyle", "Peinado", "发型"}},
        {"EYE_COLOR", {"눈 색", "Eye color", "Color de ojos", "眼睛颜色"}},
        {"COSTUME", {"의상", "Outfit", "Ropa", "服装"}},
        {"BTN_COMM", {"커뮤니티", "Community", "Comunidad", "社区"}},
        {"LESSON_LIST", {"레슨 목록", "Lesson List", "Lista de lecciones", "课程列表"}},
        {"LESSON", {"레슨", "Lesson", "Lección", "课程"}},
        {"PRACTICE", {"연습 문제", "Practice", "Ejercicios", "练习题"}},
        {"INTRO_GRM", {"문법 소개", "Grammar", "Gramática", "语法介绍"}},
        {"EX_GRM", {"예문", "Examples", "Ejemplos", "例句"}},
        {"PRCT_TITLE_0",
         {"옳은 문장 고르기", "Choose the correct sentence", "Elija la oración correcta", "选出正确的句子"}},
        {"PRCT_TITLE_1", {"대화 완성하기", "Complete the dialogue", "Complete el diálogo", "完成对话"}},
        {"PRCT_TITLE_2", {"빈칸 채우기", "Fill in the blanks", "Complete los espacios", "填空"}},
        {"PRCT_RESULT_0", {"학습 결과", "Result", "Resultado", "学习结果"}},
        {"PRCT_RESULT_1", {"점", "points", "puntos", "分"}},
        {"GAME_STAGE", {"게임 스테이지", "Game stages", "Etapas del juego", "游戏关卡"}},
        {"STAGE", {"스테이지", "Stage", "Etapa", "关卡"}},
        {"INFO_GAME_0",
         {"Lesson #을 학습하면\n열리는 스테이지입니다.", "This stage opens when you\ncomplete Lesson #.",
          "Esta etapa se abre al\ncompletar la Lesson #.", "学完 Lesson # 后\n即可开启本关卡。"}},
        {"GAME_START_BTN", {"게임 시작", "Start", "Empezar", "开始游戏"}},
        {"SENTENCE", {"문장", "Sentence", "Oración", "句子"}},
        {"GRAMMAR", {"문법", "Grammar", "Gramática", "语法"}},
        {"GAME_RES_0", {"미션 실패", "Mission failed", "Misión fallida", "任务失败"}},
        {"GAME_RES_1", {"미션 성공", "Mission complete", "Misión cumplida", "任务成功"}},
        {"GAME_RES_2", {"다시 도전해 보세요!", "Try once more!", "¡Inténtelo otra vez!", "再挑战一次吧！"}},
        {"CONGRAT", {"축하합니다!", "Congratulations!", "¡Enhorabuena!", "恭喜你！"}},
        {"WRITE", {"글쓰기", "Write", "Escribir", "写文章"}},
        {"QUESTION", {"질문하기", "Ask a question", "Preguntar", "提问"}},
        {"INTRO_OV",
         {"다솜 한국어 학당 소개", "About Dasom Korean Academy", "Sobre la Academia Coreana Dasom",
          "多颂韩国语学堂介绍"}},
        {"ORVEL", {ORVEL_KO, ORVEL_EN, "Academia Coreana Dasom", "多颂韩国语学堂"}},
        {"ORVEL_FD", {ORVEL_FD_KO, "Dasom Culture Foundation", "Fundación Cultural Dasom", "多颂文化财团"}},
        {"PEMRA_ORVEL", {PORTAL_KO, PORTAL_EN, "Dasom Learning Portal", "多颂学习园地"}},
        {"HANGUL", {"한글", "Hangul", "Hangul", "韩文"}},
        // The review of mistakes: the lesson map's button, the round and its result.
        {"REVIEW", {"복습", "Review", "Repaso", "复习"}},
        {"REVIEW_RIGHT", {"맞았어요!", "Right!", "¡Correcto!", "答对了！"}},
        {"REVIEW_WRONG", {"틀렸어요.", "Not quite.", "No es correcto.", "答错了。"}},
        {"REVIEW_ANSWER", {"정답", "Answer", "Respuesta", "正确答案"}},
        {"REVIEW_GRAMMAR", {"문법: #", "Grammar: #", "Gramática: #", "语法：#"}},
        {"REVIEW_NEXT", {"다음", "Next", "Siguiente", "下一题"}},
        {"REVIEW_FINISH", {"끝내기", "Finish", "Terminar", "完成"}},
        // Total first, then right.
        {"REVIEW_RESULT",
         {"#문제 중 #문제를 맞혔어요.", "Of # questions, you got # right.", "De # preguntas, acertaste #.",
          "共#题，答对#题。"}},
        {"REVIEW_NONE",
         {"지금 복습할 문제가 없어요.", "Nothing to review right now.", "No hay nada que repasar ahora.",
          "现在没有要复习的题目。"}},
        {"DATA_MODE",
         {"모바일 데이터로 연결되어 있습니다.", "You are connected over mobile data.",
          "Está conectado con datos móviles.", "当前正在使用移动数据。"}},
        {"INFO_N_OFFLINE",
         {"오프라인 계정에서는 사용할 수 없는 기능입니다.",
          "This feature is not available with an offline account.",
          "Esta función no está disponible con una cuenta sin conexión.", "离线账户无法使用此功能。"}},
        // What the learner is told about the save record (LocalSaveData's notices).
        {"INFO_SAVE_PART_KEPT",
         {"저장된 기록의 일부를 읽을 수 없었습니다.\n나머지 기록은 그대로이며, 읽지 못한 부분도 지우지 않고 "
          "따로 보관했습니다.",
          "Part of your saved progress could not be read.\nEverything else is kept, and the unreadable part "
          "was set aside, not deleted.",
          "No se pudo leer una parte de su progreso guardado.\nEl resto se conserva, y la parte ilegible se "
          "guardó aparte, sin borrarla.",
          "部分已保存的记录无法读取。\n其余记录均已保留，无法读取的部分也已另行保存，并未删除。"}},
        {"INFO_SAVE_FILE_KEPT",
         {"저장된 기록을 읽을 수 없어 새 기록으로 시작합니다.\n읽지 못한 기록은 지우지 않고 따로 "
          "보관했습니다.",
          "Your saved progress could not be read, so a new record was started.\nThe unreadable record was "
          "set aside, not deleted.",
          "No se pudo leer su progreso guardado, así que se empezó un registro nuevo.\nEl registro ilegible "
          "se guardó aparte, sin borrarlo.",
          "无法读取已保存的记录，已开始新的记录。\n无法读取的记录已另行保存，并未删除。"}},
        {"INFO_SAVE_BUSY",
         {"다른 곳에서 실행 중인 앱이 기록을 사용하고 있어 지금부터의 학습은 저장되지 않습니다.\n다른 앱을 "
          "닫고 다시 시작해 주세요.",
          "Another copy of the app is using your saved progress, so nothing you do now will be saved.\nClose "
          "the other copy and start the app again.",
          "Otra copia de la aplicación está usando su progreso guardado, así que no se guardará lo que haga "
          "ahora.\nCierre la otra copia y vuelva a abrir la aplicación.",
          "另一个正在运行的应用正在使用已保存的记录，现在的学习将不会被保存。\n请关闭另一个应用后重新启动"
          "。"}},
        {"INFO_SAVE_READONLY",
         {"기록을 저장할 폴더에 쓸 수 없어 지금부터의 학습은 저장되지 않습니다.\n앱의 저장 공간 권한을 "
          "확인한 "
          "뒤 다시 시작해 주세요.",
          "The folder that holds your progress cannot be written, so nothing you do now will be "
          "saved.\nCheck "
          "the app's storage permission and start it again.",
          "No se puede escribir en la carpeta de su progreso, así que no se guardará lo que haga "
          "ahora.\nRevise "
          "el permiso de almacenamiento de la aplicación y vuelva a abrirla.",
          "无法写入保存记录的文件夹，现在的学习将不会被保存。\n请检查应用的存储权限后重新启动。"}},
        {"INFO_SAVE_FULL",
         {"기기의 저장 공간이 가득 차서 지금부터의 학습은 저장되지 않습니다.\n저장 공간을 확보한 뒤 다시 "
          "시작해 "
          "주세요.",
          "The device's storage is full, so nothing you do now will be saved.\nFree some space and start the "
          "app again.",
          "El almacenamiento del dispositivo está lleno, así que no se guardará lo que haga ahora.\nLibere "
          "espacio y vuelva a abrir la aplicación.",
          "设备存储空间已满，现在的学习将不会被保存。\n请释放空间后重新启动。"}},
        {"INFO_SAVE_NEWER",
         {"저장된 기록이 더 새로운 버전의 앱에서 만들어져 지금부터의 학습은 저장되지 않습니다.\n기록은 "
          "그대로 "
          "두었습니다. 앱을 업데이트해 주세요.",
          "Your saved progress was written by a newer version of the app, so nothing you do now will be "
          "saved.\nYour progress was left as it is. Please update the app.",
          "Su progreso guardado lo creó una versión más nueva de la aplicación, así que no se guardará lo "
          "que "
          "haga ahora.\nSu progreso se dejó tal como estaba. Actualice la aplicación.",
          "已保存的记录由更新版本的应用创建，现在的学习将不会被保存。\n原有记录保持不变，请更新应用。"}},
        {"INFO_SAVE_OPEN",
         {"저장된 기록을 열 수 없어 지금부터의 학습은 저장되지 않습니다.\n앱을 다시 시작해 주세요.",
          "Your saved progress cannot be opened, so nothing you do now will be saved.\nPlease start the app "
          "again.",
          "No se puede abrir su progreso guardado, así que no se guardará lo que haga ahora.\nVuelva a abrir "
          "la aplicación.",
          "无法打开已保存的记录，现在的学习将不会被保存。\n请重新启动应用。"}},
        {"INFO_SAVE_WRITE",
         {"학습 기록을 저장하지 못했습니다.\n기기의 저장 공간을 확인해 주세요. 저장하지 못한 내용은 다음에 "
          "다시 "
          "저장합니다.",
          "Your progress could not be saved.\nCheck the device's free space; what could not be saved will be "
          "saved next time.",
          "No se pudo guardar su progreso.\nRevise el espacio libre del dispositivo; lo que no se guardó se "
          "guardará la próxima vez.",
          "无法保存学习记录。\n请检查设备的可用空间，未保存的内容将在下次保存。"}},
        // After an item box that gave nothing: the exchange or the write failed.
        {"INFO_BOX_NOT_RECEIVED",
         {"받은 것이 없으며 금화도 차감되지 않았습니다.", "Nothing was received, and no gold was spent.",
          "No se recibió nada y no se gastó oro.", "没有获得任何物品，金币也没有扣除。"}},
    };
    return rows;
}

// Topic tags, in the four languages, same order.
const std::array<TextList, 4>& tagLists() {
    // Each list has 33 tags, and an index means the same topic in all of them: index 5 is 쇼핑,
    // Shopping, Compras and 购物. A tag added or moved in one list must be added or moved at the
    // same index in the other three, or an index taken from one language would name another topic
    // in the next.
    static const std::array<TextList, 4> tags = {
        TextList{"인사", "소개", "가족", "날씨", "음식", "쇼핑",   "교통", "여행", "숙박", "길 찾기", "약속",
                 "취미", "운동", "건강", "병원", "은행", "우체국", "전화", "학교", "직장", "문화",    "예절",
                 "축제", "영화", "음악", "공연", "감정", "성격",   "외모", "계절", "환경", "뉴스",    "기타"},
        TextList{"Greetings",   "Introductions", "Family",   "Weather",     "Food",         "Shopping",
                 "Transport",   "Travel",        "Lodging",  "Directions",  "Appointments", "Hobbies",
                 "Sports",      "Health",        "Hospital", "Bank",        "Post office",  "Phone",
                 "School",      "Work",          "Culture",  "Manners",     "Festivals",    "Movies",
                 "Music",       "Performances",  "Feelings", "Personality", "Appearance",   "Seasons",
                 "Environment", "News",          "Other"},
        TextList{"Saludos",        "Presentaciones", "Familia",     "Tiempo",      "Comida",     "Compras",
                 "Transporte",     "Viajes",         "Alojamiento", "Direcciones", "Citas",      "Aficiones",
                 "Deporte",        "Salud",          "Hospital",    "Banco",       "Correos",    "Teléfono",
                 "Escuela",        "Trabajo",        "Cultura",     "Modales",     "Festivales", "Cine",
                 "Música",         "Espectáculos",   "Emociones",   "Carácter",    "Aspecto",    "Estaciones",
                 "Medio ambiente", "Noticias",       "Otros"},
        TextList{"问候", "介绍", "家庭", "天气", "饮食", "购物", "交通", "旅行", "住宿", "问路", "约会",
                 "爱好", "运动", "健康", "医院", "银行", "邮局", "电话", "学校", "职场", "文化", "礼节",
                 "节日", "电影", "音乐", "演出", "情感", "性格", "外貌", "季节", "环境", "新闻", "其他"},
    };
    return tags;
}

// Chapter topics, one list per school-year unit (7, 7, 8, 6, 7, 8, 7 and 7 entries), four languages.
struct TopicLists {
    // One list per unit, in the order of the keys TITLE_CHAPTER_1 to TITLE_CHAPTER_8. The size 8
    // is repeated as the loop bound in buildTable(), so the two change together.
    std::array<TextList, 8> lists;
};

// The outer index is the language column, the next the unit and the innermost the chapter:
// topicLists()[1].lists[3][2] is "Fish market", the third chapter of the fourth unit in English.
// Units differ in length, so a chapter index has to be checked against its own unit's list, not
// against a common count. One unit has the same length in all four languages, which keeps a
// chapter index valid when the language changes.
const std::array<TopicLists, 4>& topicLists() {
    static const std::array<TopicLists, 4> topics = {{
        {{{
            {"첫 만남", "새 친구", "쇼핑", "하루 계획", "택시", "지하철", "시장"},
            {"렌터카", "절 구경", "호텔", "밤 산책", "박물관", "산책", "기념품"},
            {"한옥 마을", "비 오는 날", "식당", "공방", "막걸리", "야시장", "터미널", "분실물"},
            {"도착", "해변 호텔", "수산 시장", "택시", "배표", "카페"},
            {"렌터카", "호텔", "귤 농장", "등산", "일출", "바람", "전통 시장"},
            {"인사", "소개", "약속", "날씨", "음식", "교통", "여행", "추억"},
            {"가족", "취미", "운동", "건강", "문화", "축제", "계절"},
            {"학교", "직장", "감정", "성격", "환경", "뉴스", "작별"},
        }}},
        {{{
            {"First meeting", "A new friend", "Shopping", "Plans for the day", "Taxi", "Subway", "Market"},
            {"Car rental", "Temple visit", "Hotel", "Night walk", "Museum", "A walk", "Souvenirs"},
            {"Hanok village", "A rainy day", "Restaurant", "Workshop", "Makgeolli", "Night market",
             "Bus terminal", "Lost property"},
            {"Arrival", "Beach hotel", "Fish market", "Taxi", "Ferry tickets", "Café"},
            {"Car rental", "Hotel", "Tangerine farm", "Hiking", "Sunrise", "Wind", "Traditional market"},
            {"Greetings", "Introductions", "Appointments", "Weather", "Food", "Transport", "Travel",
             "Memories"},
            {"Family", "Hobbies", "Sports", "Health", "Culture", "Festivals", "Seasons"},
            {"School", "Work", "Feelings", "Personality", "Environment", "News", "Farewell"},
        }}},
        {{{
            {"Primer encuentro", "Un amigo nuevo", "Compras", "Planes del día", "Taxi", "Metro", "Mercado"},
            {"Alquiler de coches", "Visita al templo", "Hotel", "Paseo nocturno", "Museo", "Paseo",
             "Recuerdos"},
            {"Aldea hanok", "Un día de lluvia", "Restaurante", "Taller", "Makgeolli", "Mercado nocturno",
             "Terminal de autobuses", "Objetos perdidos"},
            {"Llegada", "Hotel de playa", "Mercado de pescado", "Taxi", "Billetes de ferry", "Cafetería"},
            {"Alquiler de coches", "Hotel", "Granja de mandarinas", "Senderismo", "Amanecer", "Viento",
             "Mercado tradicional"},
            {"Saludos", "Presentaciones", "Citas", "Tiempo", "Comida", "Transporte", "Viajes", "Recuerdos"},
            {"Familia", "Aficiones", "Deporte", "Salud", "Cultura", "Festivales", "Estaciones"},
            {"Escuela", "Trabajo", "Emociones", "Carácter", "Medio ambiente", "Noticias", "Despedida"},
        }}},
        {{{
            {"初次见面", "新朋友", "购物", "一天的计划", "出租车", "地铁", "市场"},
            {"租车", "参观寺庙", "酒店", "夜间散步", "博物馆", "散步", "纪念品"},
            {"韩屋村", "下雨天", "餐厅", "工坊", "米酒", "夜市", "客运站", "失物"},
            {"到达", "海边酒店", "水产市场", "出租车", "船票", "咖啡馆"},
            {"租车", "酒店", "橘子园", "登山", "日出", "大风", "传统市场"},
            {"问候", "介绍", "约会", "天气", "饮食", "交通", "旅行", "回忆"},
            {"家庭", "爱好", "运动", "健康", "文化", "节日", "季节"},
            {"学校", "职场", "情感", "性格", "环境", "新闻", "告别"},
        }}},
    }};
    return topics;
}

// Makes the table of one language. `column` is 0 for Korean, 1 for English, 2 for Spanish and 3
// for Chinese; it indexes fixed-size arrays without a check, so nothing else may be passed. The
// entries are copied from the shared source data, which stays intact for the other columns, and
// the finished vector is then moved into the table.
TextTable buildTable(std::size_t column) {
    std::vector<std::pair<std::string, TextTable::Value>> entries;
    // The lists share one key space with the texts, so no text row may be called TAG or
    // TITLE_CHAPTER_1 to TITLE_CHAPTER_8.
    entries.emplace_back("TAG", tagLists()[column]);
    // Keys count from 1 while the array counts from 0: i = 0 stores the first unit as
    // TITLE_CHAPTER_1, and i = 7 the last as TITLE_CHAPTER_8.
    for (std::size_t i = 0; i < 8; ++i)
        entries.emplace_back("TITLE_CHAPTER_" + std::to_string(i + 1), topicLists()[column].lists[i]);
    for (const auto& row : textRows())
        entries.emplace_back(row.key, std::string(row.values[column]));
    return TextTable(std::move(entries));
}

} // namespace

// Takes the entries by value, so a caller that moves its vector in pays for no copy of it. The
// keys are kept twice: in _keys in the order given, and in _values for lookup. Each key should be
// given once; on a standard map a second emplace with the same key keeps the first value, while
// _keys would list the key twice.
TextTable::TextTable(std::vector<std::pair<std::string, Value>> entries) {
    for (auto& [key, value] : entries) {
        _keys.push_back(key);
        _values.emplace(key, std::move(value));
    }
}

// Finds the single text of a key. A missing key and a key that holds a list give the same empty
// string, so "TAG" reads as empty here; a caller that must tell the cases apart asks contains() or
// isList(). The empty text is a static, so the returned reference outlives the call in that case
// too.
const std::string& TextTable::operator[](std::string_view key) const {
    static const std::string empty;
    auto it = _values.find(key);
    if (it == _values.end())
        return empty;
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : empty;
}

// Mirror of operator[] for lists: a missing key and a key with a single text both give an empty
// list. A caller that indexes the result must check its size first, since an empty list has no
// entry 0.
const TextList& TextTable::list(std::string_view key) const {
    static const TextList empty;
    auto it = _values.find(key);
    if (it == _values.end())
        return empty;
    const auto* list = std::get_if<TextList>(&it->second);
    return list ? *list : empty;
}

bool TextTable::contains(std::string_view key) const {
    return _values.find(key) != _values.end();
}

// False covers two cases, a missing key and a single text; only together with contains() does it
// mean a text. The end check comes first because the end iterator must not be dereferenced.
bool TextTable::isList(std::string_view key) const {
    auto it = _values.find(key);
    return it != _values.end() && std::holds_alternative<TextList>(it->second);
}

// The order of the columns and of the tables in TEXT(). It differs from
// AppSettings::SUPPORT_LANGUAGES(), where index 0 is "en" and index 1 is "ko", so an index into
// one list must not be used on the other; exchange the code instead.
const std::vector<std::string>& LanguagePack::LANGUAGE_ORDER() {
    static const std::vector<std::string> order = {"ko", "en", "es", "zh"};
    return order;
}

// Selects a language's table by exact comparison of the code: "es" is at index 2 and gives the
// table of column 2. Any code outside LANGUAGE_ORDER(), such as "EN" or "ko-KR", gives the Korean
// table.
const TextTable& LanguagePack::TEXT(std::string_view code) {
    // All four tables are built together on the first call, so a later change of language costs
    // just a search through four codes. A returned reference stays valid for the rest of the run
    // but stays on its language: after a change, TEXT() has to be called again with the new code.
    static const std::array<TextTable, 4> tables = {buildTable(0), buildTable(1), buildTable(2),
                                                    buildTable(3)};
    const auto& order = LANGUAGE_ORDER();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == code)
            return tables[i];
    return tables[0];
}

const TextList& LanguagePack::CITY_NAME() {
    static const TextList names = {"서울", "경주", "전주", "부산", "제주도"};
    return names;
}

// Ten names in Korean, whatever the interface language, as many as there are game stages, so a
// stage number from 0 to 9 is a valid index: 0 is 명동 and 9 is 용궁사.
const TextList& LanguagePack::GAME_LOCATION_NAME() {
    static const TextList names = {"명동",   "경복궁", "한강시민공원", "북촌한옥마을", "해운대",
                                   "태종대", "광안리", "국제시장",     "감천문화마을", "용궁사"};
    return names;
}

// Korean unit names, four for the first semester and then four for the second, so the index is
// (semester - 1) * 4 + unit - 1: semester 2, unit 3 is at 6. They stand apart from the
// TITLE_CHAPTER_1 to TITLE_CHAPTER_8 keys, which hold chapter topics.
const TextList& LanguagePack::TITLE_CHAPTER_LIST() {
    static const TextList names = {"1학기 1단원", "1학기 2단원", "1학기 3단원", "1학기 4단원",
                                   "2학기 1단원", "2학기 2단원", "2학기 3단원", "2학기 4단원"};
    return names;
}

// The Korean tags whatever the interface language, with the same entries as
// TEXT("ko").list("TAG"). Because the languages share their tag order, an index found here also
// picks the translated tag from another table's TAG list.
const TextList& LanguagePack::TAG_LIST() {
    return tagLists()[0];
}

// Puts `value` in place of the first '#' and returns a new string; a text without '#' comes back
// unchanged. Two marks need two calls in order: "Of # questions, you got # right." filled with 10
// gives "Of 10 questions, you got # right.", and then with 7 "Of 10 questions, you got 7 right."
// The search starts at the beginning each time, so a '#' inside the first value would be taken by
// the second call.
std::string LanguagePack::fillPlaceholder(std::string_view text, std::string_view value) {
    std::string result(text);
    // The check is needed because replace() throws std::out_of_range when its position is npos.
    if (auto pos = result.find('#'); pos != std::string::npos)
        result.replace(pos, 1, value);
    return result;
}

} // namespace app

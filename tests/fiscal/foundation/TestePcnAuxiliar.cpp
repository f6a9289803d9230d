// Auxiliares do gerador de texto XML: zeros à esquerda, conferência da chave e filtro do texto.
#include "fiscal/foundation/pcnAuxiliar.h"

#include "tests/support/ImpressaoQt.h"

#include <gtest/gtest.h>

TEST(PcnAuxiliar, ZerosEConferenciaDaChave)
{
    // Values with more digits than the width keep the rightmost digits: 123456 at width 5 gives
    // 23456; width 0 gives an empty text.
    EXPECT_EQ(PreencherComZeros(123, 5), "00123");
    EXPECT_EQ(PreencherComZeros(123456, 5), "23456");
    EXPECT_EQ(PreencherComZeros(0, 3), "000");
    EXPECT_EQ(PreencherComZeros(5, 0), "");
    // The key is accepted with the "NFe" prefix; the rejected text drops that prefix and changes
    // only its last digit.
    EXPECT_TRUE(ConferirChaveAcesso("NFe41180678393592000146558900000006041028190697"));
    EXPECT_FALSE(ConferirChaveAcesso("41180678393592000146558900000006041028190698"));
}

TEST(PcnAuxiliar, TratarTextoXML)
{
    EXPECT_EQ(TratarTextoXML(true, "a & b <c> \"d\" 'e'"),
              "a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39;");
    // An existing entity is not recognized and its "&" is escaped again.
    EXPECT_EQ(TratarTextoXML(true, "&amp;"), "&amp;amp;");
    // Leading and trailing spaces are trimmed, inner runs of spaces collapse to one, accents are
    // removed and CR/LF are dropped.
    EXPECT_EQ(TratarTextoXML(true, QString::fromUtf8("  Rua  São\r\nJoão  ")), "Rua SaoJoao");
    // With the extra arguments, the line break becomes the given ";" instead of being dropped.
    EXPECT_EQ(TratarTextoXML(true, QString::fromUtf8("Rua  São\r\nJoão"), true, true, ";"),
              "Rua Sao;Joao");
    // Here accents and doubled spaces are kept, but "&" is still escaped.
    EXPECT_EQ(TratarTextoXML(false, QString::fromUtf8("ação  &"), false, false),
              QString::fromUtf8("ação  &amp;"));
}

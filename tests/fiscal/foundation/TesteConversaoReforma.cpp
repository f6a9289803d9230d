// Tabelas por índice da reforma tributária: cada lista nos dois sentidos e suas mensagens.
#include "ConferenciaTabelas.h"

#include "fiscal/foundation/ConversaoReforma.h"

namespace {

// Builds a CasoIndice for an enumeration from its name alone. The type name is passed as text
// twice, and ToStr and StrTo are formed by token pasting, so each type needs both functions under
// those exact names. Codigos is the table by position, and Invalidos holds strings the reader must
// reject.
#define CASO_INDICE(Tipo, Codigos, Invalidos)                                                      \
    CasoIndice<Tipo>(#Tipo, &Tipo##ToStr, &StrTo##Tipo, #Tipo, Codigos, Invalidos)

using TLista = std::vector<const char*>;

// Each invalid list probes near misses of real codes, such as a shorter length, a leading space,
// an extra leading zero or an out-of-range value. For TCSTIBSCBS these are "0", "10", " 000" and
// "999".
std::vector<TCasoTabela> CasosReforma()
{
    // Zeros à esquerda e maiúsculas contam: "10" não é "010".
    return {
        CASO_INDICE(TCSTIBSCBS,
                    (TLista{"", "000", "010", "011", "200", "210", "220", "221", "222", "400",
                            "410", "510", "550", "620", "800", "810", "820", "830"}),
                    (TLista{"0", "10", " 000", "999"})),
        CASO_INDICE(TcCredPres,
                    (TLista{"", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
                            "12", "13"}),
                    (TLista{"1", "14", "00"})),
        CASO_INDICE(TtpEnteGov, (TLista{"", "1", "2", "3", "4", "9"}), (TLista{"5", "01"})),
        CASO_INDICE(TtpOperGov, (TLista{"", "1", "2"}), (TLista{"0", "3"})),
        CASO_INDICE(TCSTIS, (TLista{"", "000"}), (TLista{"0", "00"})),
        CASO_INDICE(TTpCredPresIBSZFM, (TLista{"", "0", "1", "2", "3", "4"}), (TLista{"5", "00"})),
        CASO_INDICE(TtpNFDebito, (TLista{"", "01", "02", "03", "04", "05", "06", "07"}),
                    (TLista{"1", "08"})),
        CASO_INDICE(TtpNFCredito, (TLista{"", "01", "02"}), (TLista{"1", "03"})),
        CASO_INDICE(TtpGuia, (TLista{"", "1", "2", "3", "4", "5", "6", "7"}), (TLista{"8", "01"})),
    };
}

} // namespace

// Runs every case above as one parameterised test in the Reforma suite, named by NomeDoCaso.
INSTANTIATE_TEST_SUITE_P(Reforma, TTesteTabela, testing::ValuesIn(CasosReforma()), NomeDoCaso);

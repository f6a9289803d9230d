// Tabelas de códigos da reforma tributária, das compras governamentais e das guias de transporte.
#include "fiscal/foundation/ConversaoReforma.h"

// Defines the index converters declared in the header. Each list gives one code per enumerator, in
// ordinal order, and the list lengths match the enumerator counts (18 for TCSTIBSCBS, 2 for
// TCSTIS). Codes are not always consecutive: tcgOutro writes "9", not "5". Reading "2" as a
// TtpOperGov gives togRecebimentoPag.
ORVI_DEFINE_CONVERSORES_INDICE(TCSTIBSCBS, "", "000", "010", "011", "200", "210", "220", "221",
                               "222", "400", "410", "510", "550", "620", "800", "810", "820", "830")
ORVI_DEFINE_CONVERSORES_INDICE(TcCredPres, "", "01", "02", "03", "04", "05", "06", "07", "08", "09",
                               "10", "11", "12", "13")
ORVI_DEFINE_CONVERSORES_INDICE(TtpEnteGov, "", "1", "2", "3", "4", "9")
ORVI_DEFINE_CONVERSORES_INDICE(TtpOperGov, "", "1", "2")
ORVI_DEFINE_CONVERSORES_INDICE(TCSTIS, "", "000")
ORVI_DEFINE_CONVERSORES_INDICE(TTpCredPresIBSZFM, "", "0", "1", "2", "3", "4")
ORVI_DEFINE_CONVERSORES_INDICE(TtpNFDebito, "", "01", "02", "03", "04", "05", "06", "07")
ORVI_DEFINE_CONVERSORES_INDICE(TtpNFCredito, "", "01", "02")
ORVI_DEFINE_CONVERSORES_INDICE(TtpGuia, "", "1", "2", "3", "4", "5", "6", "7")

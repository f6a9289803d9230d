// Código de barras de loja (EAN-13 de pesáveis): código do produto, peso ou total.
#include "devices/balanca/TDIDuInStore.h"

#include "devices/portas/EDIDuDeviceException.h"

// Only the text before the first "C" becomes the prefix. "2CCCC..." gives "2", and a pattern with
// no "C" clears it.
void TDIDuInStore::SetCodificacao(const QString& Valor)
{
    FCodificacao = Valor;
    const qsizetype C = Valor.indexOf(QLatin1Char('C'));
    fPrefixo = C < 0 ? QString() : Valor.left(C);
}

void TDIDuInStore::ZerarDados()
{
    fCodigo.clear();
    fDV.clear();
    fPeso = 0;
    fTotal = 0;
}

// Weights alternate 1 and 3 from the left. For "200000000001" the sum is 2*1 + 1*3 = 5 and the
// digit is (10 - 5) % 10 = 5. A non-digit or a length other than twelve returns -1.
int TDIDuInStore::DigitoEAN13(const QString& Doze)
{
    if (Doze.size() != 12)
        return -1;
    int Soma = 0;
    for (int I = 0; I < 12; ++I) {
        const QChar C = Doze.at(I);
        if (C < QLatin1Char('0') || C > QLatin1Char('9'))
            return -1;
        Soma += (C.unicode() - '0') * (I % 2 == 0 ? 1 : 3);
    }
    return (10 - Soma % 10) % 10;
}

void TDIDuInStore::Desmembrar(const QString& pCodigoEtiqueta)
{
    if (FCodificacao.size() < 13)
        throw EDIDuDeviceException(QStringLiteral("Codificação inválida!"));
    if (pCodigoEtiqueta.size() < 13)
        throw EDIDuDeviceException(QStringLiteral("Código EAN13 inválido!"));
    const QChar Ultimo = pCodigoEtiqueta.back();
    // Validation runs before ZerarDados, so a rejected label leaves the previous fields intact.
    // The thirteenth character must equal the digit computed from the first twelve.
    if (pCodigoEtiqueta.size() != 13 || DigitoEAN13(pCodigoEtiqueta.left(12)) < 0 ||
        Ultimo != QChar(u'0' + DigitoEAN13(pCodigoEtiqueta.left(12))))
        throw EDIDuDeviceException(QStringLiteral("Digito verificador do código EAN13 inválido!"));
    ZerarDados();
    // A field starts where its letter first appears in the pattern and is as long as that letter's
    // count, so the letters must be contiguous. With "2CCCCC0PPPPPD" and "2001230015008", C gives
    // "00123" and P gives "01500", which becomes 1.5 kg.
    const auto Campo = [&](QChar Letra) {
        const qsizetype Inicio = FCodificacao.indexOf(Letra);
        return Inicio < 0 ? QString() : pCodigoEtiqueta.mid(Inicio, FCodificacao.count(Letra));
    };
    const auto Numero = [](const QString& Texto) {
        bool Ok = false;
        const double Valor = Texto.toDouble(&Ok);
        return Ok ? Valor : 0.0;
    };
    fCodigo = Campo(QLatin1Char('C'));
    if (FCodificacao.contains(QLatin1Char('P')))
        fPeso = Numero(Campo(QLatin1Char('P'))) / 1000;
    if (FCodificacao.contains(QLatin1Char('T')))
        fTotal = Numero(Campo(QLatin1Char('T'))) / 100;
    // A positive unit price recomputes the total from the weight (20 per kg at 1.5 kg gives 30),
    // or derives the weight from the total when no weight was read.
    if (fsOnGetPrecoUnitario) {
        double Preco = 0;
        fsOnGetPrecoUnitario(fCodigo, Preco);
        if (Preco > 0 && fPeso > 0)
            fTotal = Preco * fPeso;
        else if (Preco > 0 && fTotal > 0 && fPeso == 0)
            fPeso = fTotal / Preco;
    }
    fDV = pCodigoEtiqueta.right(1);
}

// Leitor da nota a partir de texto INI: seções dos grupos, chaves dos campos.
#pragma once

#include "fiscal/foundation/ConversaoServicosNFe.h"

#include <QByteArray>
#include <QString>

class TNFe;

/// Preenche uma TNFe a partir do INI que TNFeIniWriter escreve (o leitor do XML da nota faz o
/// preenchimento). A versão do leiaute, o ambiente e a forma de emissão dados valem quando o
/// texto não os traz.
class TNFeIniReader
{
public:
    explicit TNFeIniReader(TNFe& ANFe) : FNFe(ANFe) {}

    void SetVersaoDF(TpcnVersaoDF Valor) { FVersaoDF = Valor; }
    /// 1 produção, 2 homologação.
    void SetAmbiente(int Valor) { FAmbiente = Valor; }
    void SettpEmis(int Valor) { FtpEmis = Valor; }

    /// Lê o texto na nota; lança EDIDuNFeException para um texto que não é desse INI e as
    /// exceções do leitor do XML.
    bool LerIni(const QString& AIniString);

private:
    /// O XML montado a partir do INI (o que LerIni entrega ao leitor).
    QByteArray XmlDoIni(const QString& AIniString) const;

    TNFe& FNFe;
    TpcnVersaoDF FVersaoDF = TpcnVersaoDF::ve400;
    int FAmbiente = 2;
    int FtpEmis = 1;
};

// Retorno da consulta do cadastro de contribuintes (retConsCad).
#include "fiscal/foundation/TRetConsCad.h"

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

namespace {

// Thin readers for a child's text, integer and date. The date reader takes the type because dhCons
// is read as date and time, while the infCad dates are read as date only.
QString Texto(const TDIDuXmlNode* Pai, const char* Nome)
{
    return LerConteudoFilho(Pai, QLatin1String(Nome)).toString();
}

int Inteiro(const TDIDuXmlNode* Pai, const char* Nome)
{
    return LerConteudoFilho(Pai, QLatin1String(Nome), TDIDuTipoCampo::tcInt).toInt();
}

QDateTime Data(const TDIDuXmlNode* Pai, const char* Nome, TDIDuTipoCampo Tipo)
{
    return LerConteudoFilho(Pai, QLatin1String(Nome), Tipo).toDateTime();
}

/// CNPJ menor que 14 (e não vazio) completado com zeros.
QString CNPJCompleto(const TDIDuXmlNode* Pai)
{
    // Qt's rightJustified pads without truncating: "123" becomes "00000000000123", a value of 14
    // or more characters is unchanged, and an empty value stays empty.
    const QString Valor = Texto(Pai, "CNPJ");
    return Valor.isEmpty() ? Valor : Valor.rightJustified(14, QLatin1Char('0'));
}

/// CPF de 1 a 10 caracteres completado com zeros.
QString CPFCompleto(const TDIDuXmlNode* Pai)
{
    // Same rule with width 11: "12345" becomes "00000012345".
    const QString Valor = Texto(Pai, "CPF");
    return Valor.isEmpty() ? Valor : Valor.rightJustified(11, QLatin1Char('0'));
}

} // namespace

bool TRetConsCad::LerXML()
{
    return LerRetornoXml(FXmlRetorno, [this](const TDIDuXmlNode& No) {
        using enum TDIDuTipoCampo;
        Fversao = LerAtributo(&No, QStringLiteral("versao"));
        // The return's own fields come from the infCons child of the root.
        const TDIDuXmlNode* Cons = No.Childrens().FindAnyNs(QStringLiteral("infCons"));
        FCNPJ = CNPJCompleto(Cons);
        FCPF = CPFCompleto(Cons);
        FverAplic = Texto(Cons, "verAplic");
        FcStat = Inteiro(Cons, "cStat");
        FxMotivo = Texto(Cons, "xMotivo");
        FUF = Texto(Cons, "UF");
        FIE = Texto(Cons, "IE");
        FdhCons = Data(Cons, "dhCons", tcDatHor);
        FcUF = Inteiro(Cons, "cUF");

        // Emptied before the null check, so a return without infCons leaves no items from an
        // earlier read.
        FInfCad.Clear();
        if (!Cons)
            return;
        // One item is added per infCad child of infCons.
        for (const TDIDuXmlNode* Cad : Cons->Childrens().FindAllAnyNs(QStringLiteral("infCad"))) {
            TInfCadCollectionItem& Item = FInfCad.New();
            Item.CNPJ = CNPJCompleto(Cad);
            Item.CPF = CPFCompleto(Cad);
            Item.IE = Texto(Cad, "IE");
            Item.UF = Texto(Cad, "UF");
            Item.cSit = Inteiro(Cad, "cSit");
            Item.indCredNFe = Inteiro(Cad, "indCredNFe");
            Item.indCredCTe = Inteiro(Cad, "indCredCTe");
            Item.xNome = Texto(Cad, "xNome");
            Item.xFant = Texto(Cad, "xFant");
            Item.xRegApur = Texto(Cad, "xRegApur");
            Item.CNAE = Inteiro(Cad, "CNAE");
            Item.dIniAtiv = Data(Cad, "dIniAtiv", tcDat);
            Item.dUltSit = Data(Cad, "dUltSit", tcDat);
            Item.dBaixa = Data(Cad, "dBaixa", tcDat);
            Item.IEUnica = Texto(Cad, "IEUnica");
            Item.IEAtual = Texto(Cad, "IEAtual");
            const TDIDuXmlNode* Ender = Cad->Childrens().FindAnyNs(QStringLiteral("ender"));
            // Without ender, the address fields keep their defaults: empty texts and cMun 0.
            if (!Ender)
                continue;
            Item.xLgr = Texto(Ender, "xLgr");
            Item.nro = Texto(Ender, "nro");
            Item.xCpl = Texto(Ender, "xCpl");
            Item.xBairro = Texto(Ender, "xBairro");
            Item.cMun = Inteiro(Ender, "cMun");
            Item.xMun = Texto(Ender, "xMun");
            // The CEP tag is stored in the Cep field.
            Item.Cep = Texto(Ender, "CEP");
        }
    });
}

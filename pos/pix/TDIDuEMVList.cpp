// Itens EMV de identificador, tamanho e valor, e a lista deles.
#include "pos/pix/TDIDuEMVList.h"

#include "pos/pix/RotinasPIX.h"

namespace {

// Identifiers are written as exactly two digits in the output, so anything outside 0..99 is
// rejected before the map is read or written.
void ConferirID(int AId)
{
    if (AId < 0 || AId >= 100)
        throw EDIDuPixException(QStringLiteral("O ID máximo para EMV é 99"));
}

} // namespace

int TDIDuTLV::L() const
{
    // The length is counted in UTF-8 bytes, not QChars, so "São" gives 4.
    return int(fV.toUtf8().size());
}

QString TDIDuTLV::AsString() const
{
    // Each number is left-padded with '0' to two digits: ID 26 with a 14-byte value gives "2614"
    // followed by the value.
    return QStringLiteral("%1%2")
               .arg(fT, 2, 10, QLatin1Char('0'))
               .arg(L(), 2, 10, QLatin1Char('0')) +
           fV;
}

QString TDIDuEMVList::GetValueID(int AId) const
{
    ConferirID(AId);
    const auto Item = FItens.find(AId);
    return Item == FItens.end() ? QString() : Item->second;
}

void TDIDuEMVList::SetValueID(int AId, const QString& AValue)
{
    ConferirID(AId);
    // The limit is checked in UTF-8 bytes, so 60 two-byte accented characters (120 bytes) throw
    // even though there are fewer than 100 characters.
    if (AValue.toUtf8().size() >= 100)
        throw EDIDuPixException(QStringLiteral("O tamanho máximo para conteúdo EMV é 99"));
    // Storing an empty value would be meaningless, so the ID is erased and GetValueID returns an
    // empty string for it again.
    if (AValue.isEmpty())
        FItens.erase(AId);
    else
        FItens[AId] = AValue;
}

QString TDIDuEMVList::AsString() const
{
    QString Resultado;
    // std::map iterates in ascending key order, so the output is sorted by ID whatever order the
    // setters ran in.
    for (const auto& [ID, Valor] : FItens) {
        // Blanks are trimmed only here; the stored value keeps them, and a value made only of
        // blanks is dropped from the output.
        const QString Limpo = Valor.trimmed();
        if (!Limpo.isEmpty())
            Resultado += TDIDuTLV(ID, Limpo).AsString();
    }
    return Resultado;
}

// Base dos documentos fiscais impressos.
#include "printing/base/TDIDuDFeReport.h"

#include "printing/base/FormatacaoDANFE.h"

#include "platform/util/Caminhos.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

// Holds the settings shared by every printed fiscal document and normalises them as they are set.
// Decimal counts are clamped and negative copy counts are ignored. The PDF folder and document
// name are split and completed, so stored folders end in "/" and names carry an extension.
// SetPathPDF and SetNomeDocumento feed each other: a name containing a folder moves that folder
// into FPathPDF. The number formatters choose between the user's masks and a mask built from the
// CasasDecimais counts.
void TCasasDecimais::SetqCom(int Valor) { FqCom = std::clamp(Valor, 0, 4); }
void TCasasDecimais::SetvUnCom(int Valor) { FvUnCom = std::clamp(Valor, 0, 10); }
void TCasasDecimais::SetAliquota(int Valor) { FAliquota = std::clamp(Valor, 0, 4); }

TDIDuDFeReport::TDIDuDFeReport() : Sistema(QStringLiteral("Projeto DIDu - www.orvi.com.br")) {}

TDIDuDFeReport::~TDIDuDFeReport() = default;

void TDIDuDFeReport::SetNumCopias(int Valor)
{
    if (Valor >= 0)
        FNumCopias = Valor;
}

namespace
{

QString ComBarra(QString Pasta)
{
    if (!Pasta.endsWith('/'))
        Pasta += '/';
    return Pasta;
}

} // namespace

QString TDIDuDFeReport::PathPDF()
{
    QString Pasta = FPathPDF.trimmed();
    if (Pasta.isEmpty())
        Pasta = CaminhoOrvi(QStringLiteral("Binarios/pdf/"));
    // The virtual hook may add a subfolder, as the DANFE base does per note, so the trailing slash
    // is enforced again afterwards.
    if (UsaSeparadorPathPDF)
        Pasta = ComBarra(SepararPathPDF(Pasta));
    return Pasta;
}

void TDIDuDFeReport::SetPathPDF(const QString& Valor)
{
    if (Valor == FPathPDF)
        return;
    QString V = Valor.trimmed();
    QString Nome;
    // Only a value with an extension is split. "/tmp/notas/nfe.pdf" stores "/tmp/notas/" and
    // passes "nfe.pdf" on. A bare "nfe.pdf" changes only the name.
    if (!QFileInfo(V).suffix().isEmpty()) {
        const qsizetype Barra = V.lastIndexOf('/');
        Nome = V.mid(Barra + 1);
        V = Barra >= 0 ? V.left(Barra + 1) : QString();
    }
    if (!V.isEmpty())
        FPathPDF = ComBarra(V);
    if (!Nome.isEmpty())
        SetNomeDocumento(Nome);
}

void TDIDuDFeReport::SetNomeDocumento(const QString& Valor)
{
    if (Valor == FNomeDocumento)
        return;
    QString V = Valor.trimmed();
    const qsizetype Barra = V.lastIndexOf('/');
    if (Barra >= 0) {
        FPathPDF = ComBarra(V.left(Barra + 1));
        V = V.mid(Barra + 1);
    }
    if (V.isEmpty())
        return;
    // A name without an extension gets ".pdf". "out/nota" sets the folder to "out/" and the name
    // to "nota.pdf".
    if (QFileInfo(V).suffix().isEmpty())
        V += QStringLiteral(".pdf");
    FNomeDocumento = V;
}

QString TDIDuDFeReport::SepararPathPDF(const QString& APath)
{
    return APath;
}

QString TDIDuDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais)
{
    const double Fracao = dValor - std::trunc(dValor);
    // Whole numbers skip the mask unless decimals are forced: 3.0 gives "3", while 2.5 goes
    // through the mask.
    if (Fracao > 0 || dForcarDecimais)
        return FormatarMascara(dValor, CasasDecimais.Formato == TDetFormato::tdetMascara
                                           ? CasasDecimais.MaskqCom
                                           : MascaraCasas(CasasDecimais.qCom()));
    // Forma decimal mais curta, com a vírgula.
    return QString::number(dValor, 'g', 15).replace('.', ',');
}

QString TDIDuDFeReport::FormatarValorUnitario(double dValor)
{
    return FormatarMascara(dValor, CasasDecimais.Formato == TDetFormato::tdetMascara
                                       ? CasasDecimais.MaskvUnCom
                                       : MascaraCasas(CasasDecimais.vUnCom()));
}

QString TDIDuDFeReport::FormatarAliquota(double dValor)
{
    return FormatarMascara(dValor, CasasDecimais.Formato == TDetFormato::tdetMascara
                                       ? CasasDecimais.MaskAliquota
                                       : MascaraCasas(CasasDecimais.Aliquota()));
}

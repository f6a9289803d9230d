// NFC-e de teste para a impressão.
#include "tests/printing/NotaImpressao.h"

#include "fiscal/nfe/escrita/TNFeXmlWriter.h"

#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/support/TDecodificadorEscPos.h"

#include <QRegularExpression>

namespace NotaImpressao
{

QString TextoQRCode(const TNFe& Nota)
{
    // QR code text built from the note key, which is infNFe.ID without its first three characters.
    // Fixed fields and a fixed hash follow, so the result depends only on the ID.
    return QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=%1|2|2|1|"
                          "0F1E2D3C4B5A69788796A5B4C3D2E1F00F1E2D3C")
        .arg(Nota.infNFe.ID.mid(3));
}

namespace
{

/// Preenche pelo modelo, gera, assina e copia para Nota; com Autorizada, o protocolo.
void GerarAssinada(TNFe& Nota, void (*PreencherModelo)(TNFe&, int), int Itens, bool Autorizada,
                   int nNF)
{
    // Works on a fresh test note, so the caller's Nota receives the result only through Assign.
    NotaTeste::TNota Gerada;
    PreencherModelo(Gerada.Nota, Itens);
    // nNF is set before Gerar so the generated XML and its key carry the chosen number.
    Gerada.Nota.Ide.nNF = nNF;
    const QByteArray Xml = Gerada.Gerar();
    // The signature goes into Gerada.Nota before the copy, so Nota ends up with it.
    NotaTeste::CopiarAssinatura(NotaTeste::Assinar(Xml), Gerada.Nota);
    Nota.Assign(Gerada.Nota);
    // The protocol is set on Nota only after signing, so it stays out of the signed XML.
    if (Autorizada) {
        Nota.procNFe.SetnProt(QStringLiteral("135240000000001"));
        Nota.procNFe.SetdhRecbto(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30)));
        Nota.procNFe.SetcStat(100);
    }
}

} // namespace

void Preencher(TNFe& Nota, int Itens, bool Autorizada, int nNF)
{
    GerarAssinada(Nota, &NotaTeste::PreencherNFCe, Itens, Autorizada, nNF);
    // The supplement is filled after signing; TextoQRCode reads infNFe.ID, which the generation
    // has just set.
    Nota.infNFeSupl.urlChave = UrlChave;
    Nota.infNFeSupl.qrCode = TextoQRCode(Nota);
}

void PreencherNFe(TNFe& Nota, int Itens, bool Autorizada, int nNF)
{
    GerarAssinada(Nota, &NotaTeste::PreencherNFe, Itens, Autorizada, nNF);
    if (Autorizada)
        Nota.procNFe.SetxMotivo(QStringLiteral("Autorizado o uso da NF-e"));
}

QString TextoEscPos(const QByteArray& Bytes)
{
    const QString Texto = TDecodificadorEscPos(Bytes).Texto();
    // "{XX}" volta a ser o byte, e a sequência de bytes é lida como UTF-8.
    QByteArray Saida;
    // Matches two upper-case hex digits in braces; it is static so the pattern is built only once.
    static const QRegularExpression Byte(QStringLiteral("\\{([0-9A-F]{2})\\}"));
    qsizetype Pos = 0;
    auto M = Byte.globalMatch(Texto);
    while (M.hasNext()) {
        const auto Achado = M.next();
        // Text between tokens is appended as UTF-8, and each token as its single byte; for example
        // {C3} becomes byte 195.
        Saida += Texto.mid(Pos, Achado.capturedStart() - Pos).toUtf8();
        Saida += char(Achado.captured(1).toInt(nullptr, 16));
        Pos = Achado.capturedEnd();
    }
    Saida += Texto.mid(Pos).toUtf8();
    // Decoding the whole buffer at the end joins multi-byte sequences, so {C3}{A7} becomes ç.
    return QString::fromUtf8(Saida);
}

} // namespace NotaImpressao

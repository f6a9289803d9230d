// Dialeto de teste cujos comandos são marcas legíveis, para conferir a tradução das tags.
#pragma once

#include "devices/impressora/TDIDuPosPrinter.h"
#include "devices/impressora/TDIDuPosPrinterClass.h"

/// Cada comando vira uma marca entre colchetes: "[N]" negrito, "[/N]", "[CE]" centro, "[QR ...]".
class TDialetoMarcadores : public TDIDuPosPrinterClass
{
public:
    // Each command is a bracketed tag, so a printed byte stream can be read and compared as text.
    // "[ESP=" has no closing bracket, unlike the rest. TagsNaoSuportadas lists three tags this
    // dialect declares it cannot render.
    explicit TDialetoMarcadores(TDIDuPosPrinter* Dono) : TDIDuPosPrinterClass(Dono)
    {
        ModeloStr = QStringLiteral("Marcadores");
        Cmd.Zera = "[ZERA]";
        Cmd.EspacoEntreLinhasPadrao = "[ESP]";
        Cmd.EspacoEntreLinhas = "[ESP=";
        Cmd.FonteNormal = "[FN]";
        Cmd.FonteA = "[FA]";
        Cmd.FonteB = "[FB]";
        Cmd.LigaNegrito = "[N]";
        Cmd.DesligaNegrito = "[/N]";
        Cmd.LigaExpandido = "[E]";
        Cmd.DesligaExpandido = "[/E]";
        Cmd.LigaAlturaDupla = "[A]";
        Cmd.DesligaAlturaDupla = "[/A]";
        Cmd.LigaSublinhado = "[S]";
        Cmd.DesligaSublinhado = "[/S]";
        Cmd.LigaCondensado = "[C]";
        Cmd.DesligaCondensado = "[/C]";
        Cmd.LigaInvertido = "[IN]";
        Cmd.DesligaInvertido = "[/IN]";
        Cmd.LigaItalico = "[I]";
        Cmd.DesligaItalico = "[/I]";
        Cmd.AlinhadoEsquerda = "[AE]";
        Cmd.AlinhadoCentro = "[CE]";
        Cmd.AlinhadoDireita = "[AD]";
        Cmd.CorteTotal = "[CORTE]";
        Cmd.CorteParcial = "[CORTE-P]";
        Cmd.Beep = "[BEEP]";
        Cmd.LigaModoPagina = "[MP]";
        Cmd.DesligaModoPagina = "[/MP]";
        Cmd.ImprimePagina = "[MP-IMP]";
        TagsNaoSuportadas = {QStringLiteral("<s>"), QStringLiteral("</s>"),
                             QStringLiteral("<code11>")};
    }

    // The page enum is written as its integer value; page 2 becomes "[PC2]".
    QByteArray ComandoPaginaCodigo(TDIDuPosPaginaCodigo Pagina) override
    {
        return "[PC" + QByteArray::number(int(Pagina)) + "]";
    }
    QByteArray ComandoGaveta(int NumGaveta) override
    {
        return "[GAVETA " + QByteArray::number(NumGaveta) + "]";
    }
    // Reads the owner's barcode settings at call time and writes the tag, show flag, line width
    // and height before the code. A change to ConfigBarras therefore shows up in the next mark.
    QByteArray ComandoCodBarras(const QString& ATag, const QByteArray& ACodigo) override
    {
        const TDIDuECFConfigBarras& B = PosPrinter()->ConfigBarras();
        return "[BARRAS " + ATag.toLatin1() + " m=" + QByteArray::number(B.MostrarCodigo) +
               " l=" + QByteArray::number(B.LarguraLinha) + " a=" + QByteArray::number(B.Altura) +
               " " + ACodigo + "]";
    }
    // Type, module width and error level come from the owner's QR settings, followed by the raw
    // content.
    QByteArray ComandoQrCode(const QByteArray& ACodigo) override
    {
        const TDIDuConfigQRCode& Q = PosPrinter()->ConfigQRCode();
        return "[QR t=" + QByteArray::number(Q.Tipo()) +
               " m=" + QByteArray::number(Q.LarguraModulo()) +
               " e=" + QByteArray::number(Q.ErrorLevel()) + " " + ACodigo + "]";
    }
    // The two key codes are joined by a comma, and the X and Y factors by an "x", as in "[LOGO
    // 32,32 1x1]".
    QByteArray ComandoLogo() override
    {
        const TDIDuConfigLogo& L = PosPrinter()->ConfigLogo();
        return "[LOGO " + QByteArray::number(L.KeyCode1) + "," + QByteArray::number(L.KeyCode2) +
               " " + QByteArray::number(L.FatorX) + "x" + QByteArray::number(L.FatorY) + "]";
    }
    // Direction, left, top, width, height and line spacing of the page-mode region, taken from
    // ConfigModoPagina.
    QByteArray ComandoConfiguraModoPagina() override
    {
        const TDIDuConfigModoPagina& M = PosPrinter()->ConfigModoPagina();
        return "[REGIAO d=" + QByteArray::number(int(M.Direcao)) +
               " x=" + QByteArray::number(M.Esquerda) + " y=" + QByteArray::number(M.Topo) +
               " l=" + QByteArray::number(M.Largura) + " a=" + QByteArray::number(M.Altura) +
               " e=" + QByteArray::number(M.EspacoEntreLinhas) + "]";
    }
    QByteArray ComandoPosicionaModoPagina(const QPoint& P) override
    {
        return "[POS " + QByteArray::number(P.x()) + "," + QByteArray::number(P.y()) + "]";
    }
    // The raster is written in hex so binary rows stay readable; the bytes 0xFF 0x00 become
    // "ff00".
    QByteArray ComandoImprimirImagemRasterStr(const QByteArray& Raster, int L, int A) override
    {
        return "[IMG " + QByteArray::number(L) + "x" + QByteArray::number(A) + " " +
               Raster.toHex() + "]";
    }
};

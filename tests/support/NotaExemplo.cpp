/*
 * Builds a sample NFC-e XML as raw bytes by concatenating literal fragments, with one det block
 * from Item per item. The vProd, vNF and vPag totals are derived from the item count, and
 * NotaExemploIndentada re-indents that same flat text. Every item has quantity 1 and price 10.00,
 * so the totals match the sum of the items. Each item description carries the source literal's
 * accented characters and an escaped ampersand.
 */
#include "tests/support/NotaExemplo.h"

#include <QString>

namespace {

QByteArray Item(int N)
{
    const QByteArray Numero = QByteArray::number(N);
    return "<det nItem=\"" + Numero + "\"><prod><cProd>" + Numero +
           "</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE " + Numero +
           " AÇÚCAR &amp; CAFÉ</xProd><NCM>22021000</NCM><CFOP>5102</CFOP><uCom>UN</uCom>"
           "<qCom>1.0000</qCom><vUnCom>10.00</vUnCom><vProd>10.00</vProd><cEANTrib>SEM GTIN"
           "</cEANTrib><uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>10.00</vUnTrib>"
           "<indTot>1</indTot></prod><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN>"
           "</ICMSSN102></ICMS><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07"
           "</CST></COFINSNT></COFINS></imposto></det>";
}

} // namespace

QByteArray NotaExemplo(int Itens)
{
    QByteArray Detalhes;
    for (int N = 1; N <= Itens; ++N)
        Detalhes += Item(N);
    // Every item is worth 10.00, so the total is Itens*10 followed by a fixed ".00". For 3 items
    // this gives "30.00"; for 0 items there are no det elements and the total is "0.00".
    const QByteArray Total = QByteArray::number(Itens * 10) + ".00";
    return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
           "Id=\"NFe35240311222333000181650010000000011000000019\" versao=\"4.00\"><ide><cUF>35"
           "</cUF><cNF>00000001</cNF><natOp>VENDA</natOp><mod>65</mod><serie>1</serie><nNF>1"
           "</nNF><dhEmi>2024-03-05T14:07:09-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
           "<cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>9</cDV><tpAmb>2"
           "</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0"
           "</procEmi><verProc>Orvi 1.0</verProc></ide><emit><CNPJ>11222333000181</CNPJ>"
           "<xNome>EMPRESA TESTE LTDA</xNome><enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100"
           "</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP"
           "</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais></enderEmit><IE>"
           "111111111111</IE><CRT>1</CRT></emit>" +
           Detalhes +
           "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson>"
           "<vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>"
           "0.00</vFCPSTRet><vProd>" +
           Total +
           "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII>"
           "<vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00"
           "</vCOFINS><vOutro>0.00</vOutro><vNF>" +
           Total +
           "</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp><pag><detPag><tPag>"
           "01</tPag><vPag>" +
           Total +
           "</vPag></detPag></pag><infAdic><infCpl>OBRIGADO PELA PREFERENCIA</infCpl></infAdic>"
           "</infNFe></NFe>";
}

QByteArray NotaExemploIndentada(int Itens)
{
    const QByteArray Plana = NotaExemplo(Itens);
    QByteArray Indentada;
    // Starts at 1 because the root's opening '<' is skipped by the I > 0 test and never raises the
    // level, so the root's children sit at two spaces.
    int Nivel = 1;
    for (qsizetype I = 0; I < Plana.size(); ++I) {
        const char C = Plana.at(I);
        if (C == '<' && I > 0) {
            // A closing tag lowers the level before the break is written, so it lines up with its
            // opening tag.
            const bool Fecha = Plana.at(I + 1) == '/';
            const bool AposTexto = Plana.at(I - 1) != '>';
            if (Fecha)
                --Nivel;
            // A closing tag right after text stays on the same line, keeping <nNF>1</nNF>
            // together, while one right after another tag's '>' starts a new CRLF line.
            if (!(Fecha && AposTexto))
                Indentada += "\r\n" + QByteArray(Nivel * 2, ' ');
            if (!Fecha)
                ++Nivel;
        }
        Indentada += C;
    }
    return Indentada;
}

// SEFAZ local dos testes: confere e responde como as autorizadoras.
#include "tests/fiscal/services/TAutorizadorTeste.h"

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <memory>

namespace {

// Namespace of the fiscal documents. Every response built here uses it as the default namespace,
// and ErroAssinatura prefixes it to the element name passed to xmlsec1.
const QByteArray NS = "http://www.portalfiscal.inf.br/nfe";
// Folder of the XSD package in the Qt resources; ErroSchema appends the schema file name to it.
const QString Pasta = QStringLiteral(":/xsd/PL_010b_V1.30/");

// Returns empty when the XML validates against the named schema. Otherwise it returns the schema
// name with the validator's message, or "inválido" when the validator gives no message, so callers
// test isEmpty() for success.
QString ErroSchema(const QByteArray& Xml, const QString& Schema)
{
    QString Erro;
    if (NotaTeste::Assinador().Validar(Xml, Pasta + Schema, Erro))
        return {};
    return Schema + QStringLiteral(": ") + (Erro.isEmpty() ? QStringLiteral("inválido") : Erro);
}

} // namespace

// Checks an XML signature with the external xmlsec1 tool. The document is written to a file in a
// fresh temporary folder. xmlsec1 trusts the test CA and treats Id on NS:Elemento as an ID
// attribute, so the signature's reference resolves to that element. Only a normal exit with code 0
// passes; anything else returns "assinatura: " followed by the tool's merged output. Callers
// prepend the XML declaration for infNFe, infInut or infEvento.
QString TAutorizadorTeste::ErroAssinatura(const QByteArray& Xml, const QString& Elemento)
{
    TPastaTemporaria Temporaria;
    const QString Arquivo = Temporaria.Arquivo(QStringLiteral("doc.xml"));
    QFile Gravador(Arquivo);
    // If the file cannot be written, the check fails with a fixed message and the tool is not run.
    if (!Gravador.open(QIODevice::WriteOnly))
        return QStringLiteral("não gravou");
    Gravador.write(Xml);
    Gravador.close();
    QProcess Processo;
    Processo.setProcessChannelMode(QProcess::MergedChannels);
    Processo.start(QStringLiteral("xmlsec1"),
                   {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                    TCertificadosTeste::Instancia().ArquivoCA(), QStringLiteral("--id-attr:Id"),
                    QString::fromUtf8(NS) + u':' + Elemento, Arquivo});
    // Waits up to 60 seconds for the tool before reading its exit status.
    Processo.waitForFinished(60000);
    if (Processo.exitStatus() == QProcess::NormalExit && Processo.exitCode() == 0)
        return {};
    return QStringLiteral("assinatura: ") + QString::fromUtf8(Processo.readAll());
}

namespace {

// Inflates a gzip or zlib stream; 15 + 32 window bits tell zlib to detect either header. Output
// comes in 16 KiB blocks until inflate stops returning Z_OK. Only a complete stream (Z_STREAM_END)
// is returned, so truncated, corrupt or empty input yields an empty array.
QByteArray Descompactar(const QByteArray& Gzip)
{
    z_stream Fluxo{};
    if (inflateInit2(&Fluxo, 15 + 32) != Z_OK)
        return {};
    Fluxo.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Gzip.constData()));
    Fluxo.avail_in = uInt(Gzip.size());
    QByteArray Saida;
    char Bloco[16384];
    int Resultado = Z_OK;
    while (Resultado == Z_OK) {
        Fluxo.next_out = reinterpret_cast<Bytef*>(Bloco);
        Fluxo.avail_out = sizeof(Bloco);
        Resultado = inflate(&Fluxo, Z_NO_FLUSH);
        // Appends only the bytes written in this pass: the block size minus what remains of
        // avail_out.
        Saida.append(Bloco, qsizetype(sizeof(Bloco) - Fluxo.avail_out));
    }
    inflateEnd(&Fluxo);
    return Resultado == Z_STREAM_END ? Saida : QByteArray();
}

// Returns the first child that is an element, skipping text nodes such as whitespace between tags.
// Returns null for a null node or a node without element children.
const TDIDuXmlNode* PrimeiroElemento(const TDIDuXmlNode* No)
{
    for (int I = 0; No && I < No->Childrens().Count(); ++I)
        if (No->Childrens().Item(I)->NodeType() == TDIDuXmlNodeType::ntElement)
            return No->Childrens().Item(I);
    return nullptr;
}

/// Texto do primeiro elemento com esse nome local em qualquer profundidade.
QString Campo(const TDIDuXmlNode* No, const QString& Nome)
{
    // Direct children with that local name, in any namespace, come first, and the first one is
    // returned even if its text is empty. Otherwise the children are searched depth-first in order
    // and the first non-empty match is returned, so an empty nested match gives way to a later
    // one.
    if (!No)
        return {};
    for (const TDIDuXmlNode* Filho : No->Childrens().FindAllAnyNs(Nome))
        return Filho->Content().trimmed();
    for (int I = 0; I < No->Childrens().Count(); ++I)
        if (const QString Achado = Campo(No->Childrens().Item(I), Nome); !Achado.isEmpty())
            return Achado;
    return {};
}

// Current time shifted to a fixed offset of minus three hours and written in ISO form with that
// offset. It is used for every timestamp built here.
QString Agora()
{
    return QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate);
}

/// Rejeição 215 da mensagem fora do schema, entre o começo e o fim do retorno.
QByteArray Rejeicao215(const QByteArray& Cabeca, const QByteArray& Fim)
{
    // Joins the caller's opening tags, the fixed 215 status with SP's cUF and the receipt time,
    // and the caller's closing tags. Cabeca must leave the response open at the point where cStat
    // belongs.
    return Cabeca +
           "<cStat>215</cStat><xMotivo>Rejeição: Falha no schema XML</xMotivo><cUF>35"
           "</cUF><dhRecbto>" +
           Agora().toUtf8() + "</dhRecbto>" + Fim;
}

// Escapes &, <, > and double quotes, so texts such as xMotivo can be placed inside element
// content.
QByteArray Escapar(const QString& Texto)
{
    return Texto.toHtmlEscaped().toUtf8();
}

} // namespace

// Check digit of the access key. Digits are weighted 2 to 9 from the right, going back to 2 after
// 9. The sum modulo 11 gives the digit, with remainders 0 and 1 mapping to 0. For "12": 2×2 + 1×3
// = 7, 7 mod 11 = 7, and the digit is 11 − 7 = 4.
int TAutorizadorTeste::DigitoChave(const QString& Chave43)
{
    int Soma = 0;
    int Peso = 2;
    for (qsizetype I = Chave43.size() - 1; I >= 0; --I) {
        Soma += Chave43.at(I).digitValue() * Peso;
        Peso = Peso == 9 ? 2 : Peso + 1;
    }
    const int Resto = Soma % 11;
    return Resto < 2 ? 0 : 11 - Resto;
}

// Registers Atender as the server's handler. The lambda keeps this, so the autorizadora must stay
// alive while the server can still receive requests.
TAutorizadorTeste::TAutorizadorTeste(TServidorSefazTeste& Servidor)
{
    Servidor.Roteiro([this](const TRequisicaoRecebida& Requisicao) { return Atender(Requisicao); });
}

// Sets the digest that consultation returns for a key, creating the key's entry when it is absent.
void TAutorizadorTeste::DefinirDigest(const QString& Chave, const QString& digVal)
{
    std::lock_guard Guarda(FTrava);
    FNotas[Chave].digVal = digVal;
}

// This accessor and the ones below return copies taken under FTrava, because Atender changes the
// same containers while holding it.
QMap<QString, TNotaNaSefaz> TAutorizadorTeste::Notas() const
{
    std::lock_guard Guarda(FTrava);
    return FNotas;
}

QStringList TAutorizadorTeste::Falhas() const
{
    std::lock_guard Guarda(FTrava);
    return FFalhas;
}

QList<QByteArray> TAutorizadorTeste::Payloads() const
{
    std::lock_guard Guarda(FTrava);
    return FPayloads;
}

QStringList TAutorizadorTeste::Acoes() const
{
    std::lock_guard Guarda(FTrava);
    return FAcoes;
}

QStringList TAutorizadorTeste::Caminhos() const
{
    std::lock_guard Guarda(FTrava);
    return FCaminhos;
}

// Takes no lock; the callers shown hold FTrava. It increments FSequencia, which Autorizar also
// uses for receipts, and pads it to five digits after the fixed prefix. With FSequencia at 0 the
// result is "135240000000001".
QString TAutorizadorTeste::ProximoProtocolo()
{
    return QStringLiteral("1352400000%1").arg(++FSequencia, 5, 10, QLatin1Char('0'));
}

// Cancels a note directly in the server state, as if a cancellation event had been accepted. It
// builds a procEventoNFe with the note's stored nProt and a new protocol, appends it to the note's
// events and sets cStat 101. ConsultarSituacao then reports 101 as cancelled, and Eventos answers
// 573 to a later cancellation.
void TAutorizadorTeste::Cancelar(const QString& Chave)
{
    // Locks FTrava itself, unlike the handlers, which run under Atender's lock.
    std::lock_guard Guarda(FTrava);
    TNotaNaSefaz& Nota = FNotas[Chave];
    const QString Protocolo = ProximoProtocolo();
    // Event Id is ID plus the event type, the key and sequence 01: 2 + 6 + 44 + 2 = 54 characters,
    // the same layout Eventos checks.
    const QString Id = QStringLiteral("ID110111") + Chave + QStringLiteral("01");
    const QByteArray Evento =
        "<procEventoNFe versao=\"1.00\" xmlns=\"" + NS +
        "\"><evento versao=\"1.00\">"
        "<infEvento Id=\"" +
        Id.toUtf8() +
        "\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb>"
        "<CNPJ>11222333000181</CNPJ><chNFe>" +
        Chave.toUtf8() + "</chNFe><dhEvento>" + Agora().toUtf8() +
        "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
        "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento"
        "</descEvento><nProt>" +
        Nota.nProt.toUtf8() +
        "</nProt><xJust>Cancelamento de teste da "
        "nota</xJust></detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento>"
        "<tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
        "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" +
        Chave.toUtf8() +
        "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento>"
        "<nSeqEvento>1</nSeqEvento><dhRegEvento>" +
        Agora().toUtf8() + "</dhRegEvento><nProt>" + Protocolo.toUtf8() +
        "</nProt></infEvento></retEvento></procEventoNFe>";
    Nota.Eventos.append(Evento);
    Nota.cStat = 101;
}

// Distribuição de DF-e

QStringList TAutorizadorTeste::PedidosDistribuicao() const
{
    // Returns the "name=value" entries Distribuir recorded for each ultNSU, NSU or chNFe found in
    // requests.
    std::lock_guard Guarda(FTrava);
    return FPedidosDistribuicao;
}

namespace {

// Compresses all of Dados in one Z_FINISH call. As in zlib, Janela chooses the wrapper: −15 gives
// raw deflate, 15 gives zlib and 16 + 15 gives gzip. The buffer is deflateBound plus 32 bytes so
// the single call can finish, and it is cut to total_out afterwards.
QByteArray Deflate(const QByteArray& Dados, int Janela)
{
    z_stream Fluxo{};
    deflateInit2(&Fluxo, Z_BEST_COMPRESSION, Z_DEFLATED, Janela, 8, Z_DEFAULT_STRATEGY);
    Fluxo.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Dados.constData()));
    Fluxo.avail_in = uInt(Dados.size());
    QByteArray Saida(qsizetype(deflateBound(&Fluxo, uLong(Dados.size()))) + 32, '\0');
    Fluxo.next_out = reinterpret_cast<Bytef*>(Saida.data());
    Fluxo.avail_out = uInt(Saida.size());
    deflate(&Fluxo, Z_FINISH);
    Saida.resize(qsizetype(Fluxo.total_out));
    deflateEnd(&Fluxo);
    return Saida;
}

// Appends two little-endian bytes, the byte order zip headers use. Por32 writes the low half
// first, so 0x01020304 becomes 04 03 02 01.
void Por16(QByteArray& Saida, quint32 Valor)
{
    Saida.append(char(Valor & 0xFF)).append(char((Valor >> 8) & 0xFF));
}

void Por32(QByteArray& Saida, quint32 Valor)
{
    Por16(Saida, Valor & 0xFFFF);
    Por16(Saida, Valor >> 16);
}

/// Um zip de uma entrada ("doc.xml", deflate) com o diretório central.
QByteArray Zipar(const QByteArray& Dados)
{
    // Raw deflate is used because the zip headers carry the sizes and the CRC-32 themselves; the
    // CRC covers the uncompressed data.
    const QByteArray Compactado = Deflate(Dados, -15);
    const quint32 Crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(Dados.constData()),
                                      uInt(Dados.size())));
    const QByteArray Nome = "doc.xml";
    // Writes either the local file header or the central directory entry. Both carry version 20,
    // no flags, method 8 (deflate), zero time and date, the CRC, both sizes, the name length and
    // no extra field. The central entry also adds a version-made-by field and zero comment, disk,
    // attributes and local header offset; an offset of 0 holds because the local header starts the
    // archive.
    const auto Cabecalho = [&](QByteArray& Saida, bool Central) {
        Por32(Saida, Central ? 0x02014b50 : 0x04034b50);
        if (Central)
            Por16(Saida, 20);
        Por16(Saida, 20);
        Por16(Saida, 0);
        Por16(Saida, 8);
        Por16(Saida, 0);
        Por16(Saida, 0);
        Por32(Saida, Crc);
        Por32(Saida, quint32(Compactado.size()));
        Por32(Saida, quint32(Dados.size()));
        Por16(Saida, quint32(Nome.size()));
        Por16(Saida, 0);
        if (Central) {
            Por16(Saida, 0);
            Por16(Saida, 0);
            Por16(Saida, 0);
            Por32(Saida, 0);
            Por32(Saida, 0);
        }
        Saida += Nome;
    };
    // Layout: local header, compressed data, central directory, then the end record, which needs
    // the central directory's size and offset as measured here.
    QByteArray Zip;
    Cabecalho(Zip, false);
    Zip += Compactado;
    const qsizetype InicioCentral = Zip.size();
    Cabecalho(Zip, true);
    const qsizetype TamanhoCentral = Zip.size() - InicioCentral;
    // End record: disk numbers 0, one entry on this disk and one in total, the central directory's
    // size and offset, and an empty comment.
    Por32(Zip, 0x06054b50);
    Por16(Zip, 0);
    Por16(Zip, 0);
    Por16(Zip, 1);
    Por16(Zip, 1);
    Por32(Zip, quint32(TamanhoCentral));
    Por32(Zip, quint32(InicioCentral));
    Por16(Zip, 0);
    return Zip;
}

} // namespace

// Packs a distributed document as docZip content. Zlib and Zip choose those wrappers; any other
// value falls back to gzip. The result is always Base64.
QByteArray TAutorizadorTeste::Empacotar(const QByteArray& Documento, TEmpacotamento Empacotamento)
{
    switch (Empacotamento) {
    case TEmpacotamento::Zlib:
        return Deflate(Documento, 15).toBase64();
    case TEmpacotamento::Zip:
        return Zipar(Documento).toBase64();
    default:
        return Deflate(Documento, 16 + 15).toBase64();
    }
}

// Answers distDFeInt. A request that fails distDFeInt_v1.01.xsd gets 215 with no NSU fields.
// Otherwise the status is cStatDistribuicao when it is non-zero, or else 137 for an empty
// Distribuicao and 138 when there are documents. A forced status other than those two gets the
// Consumo Indevido text. The documents are written only for 138.
QByteArray TAutorizadorTeste::Distribuir(const QByteArray& Payload)
{
    QByteArray Corpo = "<retDistDFeInt versao=\"1.01\" xmlns=\"" + NS +
                       "\"><tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic>";
    if (const QString Erro = ErroSchema(Payload, QStringLiteral("distDFeInt_v1.01.xsd"));
        !Erro.isEmpty()) {
        FFalhas.append(Erro);
        return Corpo + "<cStat>215</cStat><xMotivo>Rejeição: Falha no schema XML</xMotivo><dhResp>" +
               Agora().toUtf8() + "</dhResp></retDistDFeInt>";
    }
    TDIDuXmlDocument Pedido;
    Pedido.LoadFromXml(Payload);
    // Records which of ultNSU, NSU and chNFe the request carried, e.g. "NSU=42", so a test can
    // check which query was made.
    for (const QString& Nome :
         {QStringLiteral("ultNSU"), QStringLiteral("NSU"), QStringLiteral("chNFe")})
        if (const QString Valor = Campo(Pedido.Root(), Nome); !Valor.isEmpty())
            FPedidosDistribuicao.append(Nome + u'=' + Valor);

    int cStat = cStatDistribuicao ? cStatDistribuicao : Distribuicao.isEmpty() ? 137 : 138;
    const QByteArray xMotivo = cStat == 138   ? "Documento(s) localizado(s)"
                               : cStat == 137 ? "Nenhum documento localizado"
                                              : "Rejeição: Consumo Indevido";
    // ultNSU and maxNSU are the members set by the test; they are not derived from the request or
    // from Distribuicao.
    Corpo += "<cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo +
             "</xMotivo><dhResp>" + Agora().toUtf8() + "</dhResp><ultNSU>" + ultNSU.toUtf8() +
             "</ultNSU><maxNSU>" + maxNSU.toUtf8() + "</maxNSU>";
    if (cStat == 138) {
        Corpo += "<loteDistDFeInt>";
        // A document's preset InfZip is sent as it is; otherwise Documento is packed with its
        // Empacotamento.
        for (const TDocumentoDistribuido& Doc : Distribuicao)
            Corpo += "<docZip NSU=\"" + Doc.NSU.toUtf8() + "\" schema=\"" + Doc.Schema.toUtf8() +
                     "\">" +
                     (Doc.InfZip.isEmpty() ? Empacotar(Doc.Documento, Doc.Empacotamento)
                                           : Doc.InfZip) +
                     "</docZip>";
        Corpo += "</loteDistDFeInt>";
    }
    return Corpo + "</retDistDFeInt>";
}

// Entry point for every request. It records the SOAP action and the path, takes the message out of
// the SOAP body, passes it by root tag to one handler, and wraps the handler's result with
// Embalar. An unreadable envelope or an unknown message gives HTTP 500 text and an entry in
// FFalhas.
TRespostaRoteiro TAutorizadorTeste::Atender(const TRequisicaoRecebida& Requisicao)
{
    // Atender roda com a trava do servidor; a nossa protege o estado.
    std::lock_guard Guarda(FTrava);
    // The action comes from the SOAPAction header when present. Otherwise it comes from the
    // action= parameter of Content-Type, skipping its 7 characters and removing quotes. With
    // neither, an empty string is still appended, so FAcoes and FCaminhos both grow by one per
    // request.
    const QByteArray Tipo = Requisicao.Cabecalho("Content-Type");
    const qsizetype Acao = Tipo.indexOf("action=");
    FAcoes.append(Requisicao.TemCabecalho("SOAPAction")
                      ? QString::fromUtf8(Requisicao.Cabecalho("SOAPAction")).remove(u'"')
                  : Acao < 0 ? QString()
                             : QString::fromUtf8(Tipo.mid(Acao + 7)).remove(u'"').trimmed());
    FCaminhos.append(QString::fromUtf8(Requisicao.Caminho));

    TDIDuXmlDocument Envelope;
    QByteArray Payload;
    QString Elemento;
    try {
        Envelope.LoadFromXml(Requisicao.Corpo);
        // The body's first element is usually the message itself. consultaCadastro and
        // nfeDistDFeInteresse wrap it one level deeper, so the code descends once more for them.
        const TDIDuXmlNode* Corpo = Envelope.Root()->Childrens().FindAnyNs(QStringLiteral("Body"));
        const TDIDuXmlNode* Dados = PrimeiroElemento(Corpo);
        if (Dados && (Dados->LocalName() == QLatin1String("consultaCadastro") ||
                      Dados->LocalName() == QLatin1String("nfeDistDFeInteresse")))
            Dados = PrimeiroElemento(Dados);
        if (!Dados)
            throw std::runtime_error("sem corpo");
        Elemento = Dados->LocalName();
        // A nfeDadosMsgZip body holds Base64-encoded gzip. A failed decompression leaves an empty
        // payload, which then reaches the unknown-message branch.
        Payload = Elemento == QLatin1String("nfeDadosMsgZip")
                      ? Descompactar(QByteArray::fromBase64(Dados->Content().trimmed().toLatin1()))
                      : Dados->InnerXml().trimmed();
    } catch (const std::exception& E) {
        FFalhas.append(QStringLiteral("envelope: ") + QString::fromUtf8(E.what()));
        return {500, "envelope inválido", "text/plain"};
    }
    // Payloads grows only after the envelope parses, so it can be shorter than Acoes and Caminhos.
    FPayloads.append(Payload);

    // Dispatch looks only at the first 200 bytes, where the root tag is expected. A root tag
    // pushed past them by a long prolog is reported as unknown.
    const QByteArray Inicio = Payload.left(200);
    QByteArray Resultado;
    // Most services answer inside nfeResultMsg; distribution and CSC administration use their own
    // result element.
    QString Resultante = QStringLiteral("nfeResultMsg");
    if (Inicio.contains("<enviNFe"))
        Resultado = Autorizar(Payload);
    else if (Inicio.contains("<consReciNFe"))
        Resultado = ConsultarRecibo(Payload);
    else if (Inicio.contains("<consSitNFe"))
        Resultado = ConsultarSituacao(Payload);
    else if (Inicio.contains("<distDFeInt")) {
        Resultado = Distribuir(Payload);
        Resultante = QStringLiteral("nfeDistDFeInteresseResult");
    } else if (Inicio.contains("<inutNFe"))
        Resultado = Inutilizar(Payload);
    else if (Inicio.contains("<consStatServ"))
        Resultado = Status(Payload);
    else if (Inicio.contains("<ConsCad"))
        Resultado = Cadastro(Payload);
    else if (Inicio.contains("<envEvento"))
        Resultado = Eventos(Payload);
    else if (Inicio.contains("<admCscNFCe")) {
        Resultado = CSCNFCe(Payload);
        Resultante = QStringLiteral("admCscNFCeResult");
    } else {
        FFalhas.append(QStringLiteral("mensagem desconhecida: ") + QString::fromUtf8(Inicio));
        return {500, "mensagem desconhecida", "text/plain"};
    }
    // Parada e conexão fechada acontecem depois de a mensagem ser processada, como numa
    // autorizadora que registrou a nota e não conseguiu responder.
    const TDefeitoResposta Configurado = Defeito;
    if (DefeitoSoNosEventos && !Inicio.contains("<envEvento"))
        Defeito = TDefeitoResposta::Nenhum;
    TRespostaRoteiro Resposta = Embalar(Resultado, Resultante);
    // Atraso delays the response by AtrasoMs, and Fechar makes the server close the connection;
    // both are set on the response already built.
    if (Defeito == TDefeitoResposta::Atraso)
        Resposta.AtrasoMs = AtrasoMs;
    Resposta.Fechar = Defeito == TDefeitoResposta::Fechar;
    Defeito = Configurado;
    return Resposta;
}

// Wraps a result in the SOAP envelope, under the given element and the NFeAutorizacao4 WSDL
// namespace. Depending on Defeito, it can instead use a prefixed element, an upper-case name, the
// result escaped as text, an empty body, a plain HTTP 500, a SOAP fault or a non-XML body. Any
// other value, including Nenhum, Atraso and Fechar, gets the normal envelope.
TRespostaRoteiro TAutorizadorTeste::Embalar(const QByteArray& Resultado, const QString& Elemento)
{
    const QByteArray Nome = Elemento.toUtf8();
    const QByteArray Wsdl = NS + "/wsdl/NFeAutorizacao4";
    switch (Defeito) {
    case TDefeitoResposta::Prefixado:
        return {200,
                TServidorSefazTeste::EnvelopeResposta("<ns2:" + Nome + " xmlns:ns2=\"" + Wsdl +
                                                      "\">" + Resultado + "</ns2:" + Nome + ">")};
    case TDefeitoResposta::Maiusculo:
        return {200, TServidorSefazTeste::EnvelopeResposta("<" + Nome.toUpper() + " xmlns=\"" +
                                                           Wsdl + "\">" + Resultado + "</" +
                                                           Nome.toUpper() + ">")};
    case TDefeitoResposta::Escapado:
        return {200,
                TServidorSefazTeste::EnvelopeResposta(
                    "<" + Nome + " xmlns=\"" + Wsdl + "\">" +
                    QString::fromUtf8(Resultado).toHtmlEscaped().toUtf8() + "</" + Nome + ">")};
    case TDefeitoResposta::CorpoVazio:
        return {200, TServidorSefazTeste::EnvelopeResposta({})};
    case TDefeitoResposta::Http500:
        return {500, "Internal Server Error", "text/html"};
    case TDefeitoResposta::SoapFault:
        return {500, TServidorSefazTeste::EnvelopeResposta(
                         "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
                         "<soap:Reason><soap:Text xml:lang=\"pt\">Servidor indisponível</soap:Text>"
                         "</soap:Reason></soap:Fault>")};
    case TDefeitoResposta::NaoXml:
        return {200, "isto não é XML <<<", "text/plain"};
    default:
        return {200, TServidorSefazTeste::EnvelopeResposta("<" + Nome + " xmlns=\"" + Wsdl + "\">" +
                                                           Resultado + "</" + Nome + ">")};
    }
}

// Checks an NFC-e's QR Code and returns empty when it passes, otherwise the reason. Both qrCode
// and urlChave must be present. When the URL has a p parameter, the second of its pipe-separated
// fields gives the version; without p, the named-parameter layout of version 1 is checked.
QString TAutorizadorTeste::ConferirQRCode(const QByteArray& NFe)
{
    TDIDuXmlDocument Documento;
    Documento.LoadFromXml(NFe);
    const QString QR = Campo(Documento.Root(), QStringLiteral("qrCode"));
    if (QR.isEmpty())
        return QStringLiteral("NFC-e sem qrCode");
    if (Campo(Documento.Root(), QStringLiteral("urlChave")).isEmpty())
        return QStringLiteral("NFC-e sem urlChave");
    const QUrlQuery Consulta(QUrl(QR).query());
    const QString P = Consulta.queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
    const auto Sha1 = [](const QString& Texto) {
        return QString::fromLatin1(
            QCryptographicHash::hash(Texto.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    };
    if (!P.isEmpty()) {
        const QStringList Partes = P.split(u'|');
        // Version 2: the next-to-last field must equal IdCSC. The last field must be the
        // upper-case hex SHA-1 of the other fields, joined by pipes, followed by the CSC. For p =
        // "K|2|1|2|H", SemHash is "K|2|1|2", the IdCSC field is "2", and H must equal SHA-1 of
        // "K|2|1|2" plus the CSC.
        if (Partes.value(1) == QLatin1String("2")) {
            const QString SemHash = Partes.mid(0, Partes.size() - 1).join(u'|');
            if (Partes.value(Partes.size() - 2).toInt() != IdCSC)
                return QStringLiteral("QR Code com IdCSC ") + Partes.value(Partes.size() - 2);
            if (Sha1(SemHash + CSC) != Partes.last())
                return QStringLiteral("hash do QR Code não confere");
            return {};
        }
        // Version 3 with exactly three fields is accepted with no further check; longer forms
        // carry a Base64 signature in the last field.
        if (Partes.value(1) == QLatin1String("3")) {
            if (Partes.size() == 3)
                return {};
            // Offline: assinatura RSA-SHA1 dos campos com a chave do certificado da nota.
            const QByteArray Dados = Partes.mid(0, Partes.size() - 1).join(u'|').toUtf8();
            const QByteArray Assinatura = QByteArray::fromBase64(Partes.last().toLatin1());
            // The signer's certificate is the first X509Certificate found in the note,
            // Base64-decoded to DER. Without it, the QR Code fails.
            const QByteArray Der = QByteArray::fromBase64(
                Campo(Documento.Root(), QStringLiteral("X509Certificate")).toLatin1());
            const unsigned char* P8 = reinterpret_cast<const unsigned char*>(Der.constData());
            X509* Certificado = d2i_X509(nullptr, &P8, long(Der.size()));
            if (!Certificado)
                return QStringLiteral("QR Code v3 sem certificado");
            // Verifies RSA-SHA1 over the fields without the signature. The context, key and
            // certificate are freed after the verification, whether it passes or not.
            EVP_PKEY* Chave = X509_get_pubkey(Certificado);
            EVP_MD_CTX* Contexto = EVP_MD_CTX_new();
            const bool Ok =
                EVP_DigestVerifyInit(Contexto, nullptr, EVP_sha1(), nullptr, Chave) == 1 &&
                EVP_DigestVerify(Contexto,
                                 reinterpret_cast<const unsigned char*>(Assinatura.constData()),
                                 size_t(Assinatura.size()),
                                 reinterpret_cast<const unsigned char*>(Dados.constData()),
                                 size_t(Dados.size())) == 1;
            EVP_MD_CTX_free(Contexto);
            EVP_PKEY_free(Chave);
            X509_free(Certificado);
            return Ok ? QString() : QStringLiteral("assinatura do QR Code v3 não confere");
        }
        // Any other version field in p is rejected.
        return QStringLiteral("versão do QR Code desconhecida");
    }
    // Versão 1: parâmetros nomeados; o hash cobre tudo antes de cHashQRCode mais o CSC.
    const qsizetype Hash = QR.indexOf(QLatin1String("&cHashQRCode="));
    const qsizetype Inicio = QR.indexOf(QLatin1String("chNFe="));
    if (Hash < 0 || Inicio < 0)
        return QStringLiteral("QR Code v1 malformado");
    if (Sha1(QR.mid(Inicio, Hash - Inicio) + CSC) != QR.mid(Hash + 13))
        return QStringLiteral("hash do QR Code v1 não confere");
    return {};
}

// Decides the status of one note and returns its protNFe. Falha receives any signature or QR Code
// error for FFalhas. The checks run in order and the first that fails decides: key length and
// check digit (502), signature (297), QR Code for model 65 (464), a key already at 100 (204), a
// status forced for the note number, and tpEmis 9 (150). Otherwise the status is 100.
QByteArray TAutorizadorTeste::ProtocolarNota(const QByteArray& NFe, QString& Falha)
{
    TDIDuXmlDocument Documento;
    Documento.LoadFromXml(NFe);
    const TDIDuXmlNode* Inf = Documento.Root()->Childrens().FindAnyNs(QStringLiteral("infNFe"));
    // The Id attribute has three characters before the 44-digit key, and they are dropped here.
    const QString Chave = LerAtributo(Inf, QStringLiteral("Id")).mid(3);
    const int nNF = Campo(Inf, QStringLiteral("nNF")).toInt();
    const int Modelo = Campo(Inf, QStringLiteral("mod")).toInt();
    // DigValForcado, when set, replaces the note's own DigestValue in the protocol and in the
    // stored entry.
    const QString DigestValue = DigValForcado.isEmpty()
                                    ? Campo(Documento.Root(), QStringLiteral("DigestValue"))
                                    : DigValForcado;
    int cStat = 100;
    QString xMotivo = QStringLiteral("Autorizado o uso da NF-e");

    // A key of any length other than 44 fails before the digit is computed, so left(43) and
    // right(1) always split a full key.
    if (Chave.size() != 44 || DigitoChave(Chave.left(43)) != Chave.right(1).toInt()) {
        cStat = 502;
        xMotivo = QStringLiteral("Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à "
                                 "concatenação dos campos correspondentes");
    } else if (const QString Erro = ErroAssinatura(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + NFe, QStringLiteral("infNFe"));
               !Erro.isEmpty()) {
        Falha = Erro;
        cStat = 297;
        xMotivo = QStringLiteral("Rejeição: Assinatura difere do calculado");
    } else if (Modelo == 65 && !(Falha = ConferirQRCode(NFe)).isEmpty()) {
        cStat = 464;
        xMotivo = QStringLiteral("Rejeição: Código de Hash no QR-Code difere do calculado");
    } else if (FNotas.contains(Chave) && FNotas[Chave].cStat == 100) {
        // Only an entry with cStat 100 counts as a duplicate here.
        cStat = 204;
        xMotivo = QStringLiteral("Rejeição: Duplicidade de NF-e [nProt:%1][dhAut:%2]")
                      .arg(FNotas[Chave].nProt, FNotas[Chave].dhRecbto.toString(Qt::ISODate));
    } else if (ResultadoPorNumero.contains(nNF)) {
        // ResultadoPorNumero forces a status by note number. 302 and 539 have their own texts; any
        // other forced value gets a generic rejection text.
        cStat = ResultadoPorNumero.value(nNF);
        xMotivo = cStat == 302 ? QStringLiteral("Uso Denegado: Irregularidade fiscal do "
                                                "destinatário")
                  : cStat == 539
                      ? QStringLiteral("Rejeição: Duplicidade de NF-e com diferença na Chave de "
                                       "Acesso")
                      : QStringLiteral("Rejeição: nota recusada pela SEFAZ de teste");
    } else if (Campo(Inf, QStringLiteral("tpEmis")) == QLatin1String("9"))
        cStat = 150,
        xMotivo = QStringLiteral("Autorizado o uso da NF-e, autorização fora de prazo");

    QString nProt;
    // The stored receipt time is the local clock. ConsultarSituacao converts it to the minus-three
    // offset when printing; the protocol built here uses Agora() instead.
    const QDateTime Recebimento = QDateTime::currentDateTime();
    // Only these five statuses get a protocol number and are stored, overwriting any earlier entry
    // for the key. Other statuses leave FNotas untouched, and their infProt has no Id, nProt or
    // digVal.
    const bool ComProtocolo =
        cStat == 100 || cStat == 150 || cStat == 110 || cStat == 301 || cStat == 302;
    if (ComProtocolo) {
        nProt = ProximoProtocolo();
        TNotaNaSefaz& Guardada = FNotas[Chave];
        Guardada.NFe = NFe;
        Guardada.nProt = nProt;
        Guardada.cStat = cStat;
        Guardada.digVal = DigestValue;
        Guardada.dhRecbto = Recebimento;
    }
    // tpAmb is echoed from the note, not fixed like the response headers.
    QByteArray Prot = "<protNFe versao=\"4.00\"><infProt" +
                      (nProt.isEmpty() ? QByteArray() : " Id=\"ID" + nProt.toUtf8() + "\"") +
                      "><tpAmb>" + Campo(Inf, QStringLiteral("tpAmb")).toUtf8() +
                      "</tpAmb><verAplic>SEFAZ-TESTE</verAplic><chNFe>" + Chave.toUtf8() +
                      "</chNFe><dhRecbto>" + Agora().toUtf8() + "</dhRecbto>";
    if (!nProt.isEmpty())
        Prot +=
            "<nProt>" + nProt.toUtf8() + "</nProt><digVal>" + DigestValue.toUtf8() + "</digVal>";
    Prot += "<cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + Escapar(xMotivo) +
            "</xMotivo></infProt></protNFe>";
    return Prot;
}

// Answers enviNFe. A lot that fails the schema gets 225 with no protocols. Otherwise each NFe in
// the lot is protocolled in order. A synchronous lot (indSinc 1) with one note gets 104 with its
// protocol inline, unless SincronoComRecibo is set. Every other lot is stored under a new receipt
// and answered with 103 and tMed.
QByteArray TAutorizadorTeste::Autorizar(const QByteArray& Payload)
{
    const QByteArray Cabeca = "<retEnviNFe versao=\"4.00\" xmlns=\"" + NS +
                              "\"><tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic>";
    if (const QString Erro = ErroSchema(Payload, QStringLiteral("enviNFe_v4.00.xsd"));
        !Erro.isEmpty()) {
        FFalhas.append(Erro);
        return Cabeca +
               "<cStat>225</cStat><xMotivo>Rejeição: Falha no Schema XML do lote de "
               "NFe</xMotivo><cUF>35</cUF><dhRecbto>" +
               Agora().toUtf8() + "</dhRecbto></retEnviNFe>";
    }
    TDIDuXmlDocument Lote;
    Lote.LoadFromXml(Payload);
    const bool Sincrono = Campo(Lote.Root(), QStringLiteral("indSinc")) == QLatin1String("1");
    QList<QByteArray> Protocolos;
    for (const TDIDuXmlNode* NFe : Lote.Root()->Childrens().FindAllAnyNs(QStringLiteral("NFe"))) {
        QByteArray Texto = NFe->OuterXml();
        // A note taken out of the lot may lack its own xmlns. The namespace is added so the note
        // can be parsed and its signature checked on its own.
        if (!Texto.contains("xmlns="))
            Texto.replace("<NFe", "<NFe xmlns=\"" + NS + "\"");
        QString Falha;
        Protocolos.append(ProtocolarNota(Texto, Falha));
        if (!Falha.isEmpty())
            FFalhas.append(Falha);
    }
    // Synchronous lots with more than one note still go through a receipt.
    if (Sincrono && !SincronoComRecibo && Protocolos.size() == 1)
        return Cabeca +
               "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
               "<dhRecbto>" +
               Agora().toUtf8() + "</dhRecbto>" + Protocolos.first() + "</retEnviNFe>";
    // The receipt shares FSequencia with protocols, so the two never reuse a counter value. At
    // FSequencia 4 the receipt is "351000000000005".
    const QString Recibo = QStringLiteral("35100000%1").arg(++FSequencia, 7, 10, QLatin1Char('0'));
    FLotes.insert(Recibo, Protocolos);
    // Each receipt starts with zero consultations, which ConsultarRecibo counts.
    FConsultasDoRecibo.insert(Recibo, 0);
    return Cabeca +
           "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
           "<dhRecbto>" +
           Agora().toUtf8() + "</dhRecbto><infRec><nRec>" + Recibo.toUtf8() + "</nRec><tMed>" +
           QByteArray::number(tMed) + "</tMed></infRec></retEnviNFe>";
}

// Answers consReciNFe. A schema failure gets 215 with a fixed nRec, and an unknown receipt gets
// 106. For a known receipt, the first Consultas105 queries get 105 and later ones get 104 with the
// stored protocols.
QByteArray TAutorizadorTeste::ConsultarRecibo(const QByteArray& Payload)
{
    const QByteArray Cabeca = "<retConsReciNFe versao=\"4.00\" xmlns=\"" + NS +
                              "\"><tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic>";
    if (const QString Erro = ErroSchema(Payload, QStringLiteral("consReciNFe_v4.00.xsd"));
        !Erro.isEmpty()) {
        FFalhas.append(Erro);
        return Rejeicao215(Cabeca + "<nRec>000000000000000</nRec>", "</retConsReciNFe>");
    }
    TDIDuXmlDocument Pedido;
    Pedido.LoadFromXml(Payload);
    const QString Recibo = Campo(Pedido.Root(), QStringLiteral("nRec"));
    QByteArray Corpo = Cabeca + "<nRec>" + Recibo.toUtf8() + "</nRec>";
    if (!FLotes.contains(Recibo))
        return Corpo +
               "<cStat>106</cStat><xMotivo>Lote não localizado</xMotivo><cUF>35</cUF>"
               "<dhRecbto>" +
               Agora().toUtf8() + "</dhRecbto></retConsReciNFe>";
    // The post-increment counts this query before comparing. With Consultas105 set to 2, the first
    // two queries get 105 and the third gets 104; with 0, the first query already gets the
    // protocols.
    if (FConsultasDoRecibo[Recibo]++ < Consultas105)
        return Corpo +
               "<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo><cUF>35</cUF>"
               "<dhRecbto>" +
               Agora().toUtf8() + "</dhRecbto></retConsReciNFe>";
    Corpo += "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>" +
             Agora().toUtf8() + "</dhRecbto>";
    for (const QByteArray& Prot : FLotes.value(Recibo))
        Corpo += Prot;
    return Corpo + "</retConsReciNFe>";
}

// Answers consSitNFe from FNotas: 217 for an unknown key, otherwise the stored cStat followed by
// the stored protocol and every stored event. 101 is reported as cancelled.
QByteArray TAutorizadorTeste::ConsultarSituacao(const QByteArray& Payload)
{
    const QByteArray Cabeca = "<retConsSitNFe versao=\"4.00\" xmlns=\"" + NS +
                              "\"><tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic>";
    if (const QString Erro = ErroSchema(Payload, QStringLiteral("consSitNFe_v4.00.xsd"));
        !Erro.isEmpty()) {
        FFalhas.append(Erro);
        return Rejeicao215(Cabeca, "</retConsSitNFe>");
    }
    TDIDuXmlDocument Pedido;
    Pedido.LoadFromXml(Payload);
    const QString Chave = Campo(Pedido.Root(), QStringLiteral("chNFe"));
    if (!FNotas.contains(Chave))
        return Cabeca +
               "<cStat>217</cStat><xMotivo>Rejeição: NF-e não consta na base de dados "
               "da SEFAZ</xMotivo><cUF>35</cUF><dhRecbto>" +
               Agora().toUtf8() + "</dhRecbto><chNFe>" + Chave.toUtf8() +
               "</chNFe></retConsSitNFe>";
    const TNotaNaSefaz& Nota = FNotas[Chave];
    const bool Cancelada = Nota.cStat == 101;
    QByteArray Corpo = Cabeca + "<cStat>" + QByteArray::number(Nota.cStat) + "</cStat><xMotivo>" +
                       (Cancelada ? QByteArray("Cancelamento de NF-e homologado")
                                  : QByteArray("Autorizado o uso da NF-e")) +
                       "</xMotivo><cUF>35</cUF><dhRecbto>" + Agora().toUtf8() +
                       "</dhRecbto><chNFe>" + Chave.toUtf8() + "</chNFe>";
    // The inner protocol always states 100, whatever the stored cStat, such as 150 or 101. Its
    // receipt time is the stored one, not the current time.
    Corpo += "<protNFe versao=\"4.00\"><infProt Id=\"ID" + Nota.nProt.toUtf8() +
             "\"><tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic><chNFe>" + Chave.toUtf8() +
             "</chNFe><dhRecbto>" +
             Nota.dhRecbto.toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toUtf8() +
             "</dhRecbto><nProt>" + Nota.nProt.toUtf8() + "</nProt><digVal>" +
             Nota.digVal.toUtf8() +
             "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da "
             "NF-e</xMotivo></infProt></protNFe>";
    for (const QByteArray& Evento : Nota.Eventos)
        Corpo += Evento;
    return Corpo + "</retConsSitNFe>";
}

// Answers inutNFe. The schema check runs first, and the signature check runs only if the schema
// passes; either failure gives 215. A repeated Id gives 563; a new Id is remembered and gets 102
// with a protocol. The request is parsed even after a failure, so cUF can be echoed.
QByteArray TAutorizadorTeste::Inutilizar(const QByteArray& Payload)
{
    const QByteArray Cabeca = "<retInutNFe versao=\"4.00\" xmlns=\"" + NS + "\">";
    // MT tem leiaute próprio, que aceita o CPF do emitente.
    QString Falha = ErroSchema(Payload, Payload.contains("<cUF>51</cUF>")
                                            ? QStringLiteral("MT_inutNFe_v4.00.xsd")
                                            : QStringLiteral("inutNFe_v4.00.xsd"));
    if (Falha.isEmpty())
        Falha = ErroAssinatura("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Payload,
                               QStringLiteral("infInut"));
    TDIDuXmlDocument Pedido;
    Pedido.LoadFromXml(Payload);
    const TDIDuXmlNode* Inf = Pedido.Root()->Childrens().FindAnyNs(QStringLiteral("infInut"));
    const QString Id = LerAtributo(Inf, QStringLiteral("Id"));
    int cStat = 102;
    QString xMotivo = QStringLiteral("Inutilização de número homologado");
    if (!Falha.isEmpty()) {
        FFalhas.append(Falha);
        cStat = 215;
        xMotivo = QStringLiteral("Rejeição: Falha no schema XML ou na assinatura");
    } else if (FInutilizadas.contains(Id)) {
        cStat = 563;
        xMotivo = QStringLiteral("Rejeição: Já existe pedido de Inutilização com a mesma faixa de "
                                 "inutilização");
    } else
        FInutilizadas.append(Id);
    QByteArray Corpo = Cabeca +
                       "<infInut><tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
                       "<cStat>" +
                       QByteArray::number(cStat) + "</cStat><xMotivo>" + Escapar(xMotivo) +
                       "</xMotivo><cUF>" + Campo(Inf, QStringLiteral("cUF")).toUtf8() + "</cUF>";
    // The success response echoes the range fields from the request, with CPF when the request
    // carried one and CNPJ otherwise.
    if (cStat == 102)
        Corpo += "<ano>" + Campo(Inf, QStringLiteral("ano")).toUtf8() + "</ano>" +
                 (Campo(Inf, QStringLiteral("CPF")).isEmpty()
                      ? "<CNPJ>" + Campo(Inf, QStringLiteral("CNPJ")).toUtf8() + "</CNPJ>"
                      : "<CPF>" + Campo(Inf, QStringLiteral("CPF")).toUtf8() + "</CPF>") +
                 "<mod>" + Campo(Inf, QStringLiteral("mod")).toUtf8() + "</mod><serie>" +
                 Campo(Inf, QStringLiteral("serie")).toUtf8() + "</serie><nNFIni>" +
                 Campo(Inf, QStringLiteral("nNFIni")).toUtf8() + "</nNFIni><nNFFin>" +
                 Campo(Inf, QStringLiteral("nNFFin")).toUtf8() + "</nNFFin><dhRecbto>" +
                 Agora().toUtf8() + "</dhRecbto><nProt>" + ProximoProtocolo().toUtf8() + "</nProt>";
    else
        Corpo += "<dhRecbto>" + Agora().toUtf8() + "</dhRecbto>";
    return Corpo + "</infInut></retInutNFe>";
}

// Answers consStatServ with 107. It uses DataHoraStatus when that is valid, otherwise the current
// time, always printed at the minus-three offset.
QByteArray TAutorizadorTeste::Status(const QByteArray& Payload)
{
    if (const QString Erro = ErroSchema(Payload, QStringLiteral("consStatServ_v4.00.xsd"));
        !Erro.isEmpty()) {
        FFalhas.append(Erro);
        return Rejeicao215("<retConsStatServ versao=\"4.00\" xmlns=\"" + NS +
                               "\"><tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic>",
                           "</retConsStatServ>");
    }
    const QDateTime Quando =
        DataHoraStatus.isValid() ? DataHoraStatus : QDateTime::currentDateTime();
    return "<retConsStatServ versao=\"4.00\" xmlns=\"" + NS +
           "\"><tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>107</cStat><xMotivo>"
           "Serviço em Operação</xMotivo><cUF>35</cUF><dhRecbto>" +
           Quando.toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toUtf8() + "</dhRecbto><tMed>" +
           QByteArray::number(tMed) + "</tMed></retConsStatServ>";
}

// Answers consCad without a stored registry. A query by CNPJ returns two made-up registrations
// (112); any other query returns one (111) with a fixed CNPJ. The query key is echoed as IE when
// present, otherwise as CNPJ.
QByteArray TAutorizadorTeste::Cadastro(const QByteArray& Payload)
{
    QByteArray Cabeca = "<retConsCad versao=\"2.00\" xmlns=\"" + NS +
                        "\"><infCons>"
                        "<verAplic>SEFAZ-TESTE</verAplic>";
    if (const QString Erro = ErroSchema(Payload, QStringLiteral("consCad_v2.00.xsd"));
        !Erro.isEmpty()) {
        FFalhas.append(Erro);
        return Cabeca +
               "<cStat>215</cStat><xMotivo>Rejeição: Falha no schema XML</xMotivo>"
               "<UF>SP</UF><dhCons>" +
               Agora().toUtf8() +
               "</dhCons><cUF>35</cUF>"
               "</infCons></retConsCad>";
    }
    TDIDuXmlDocument Pedido;
    Pedido.LoadFromXml(Payload);
    const QString UF = Campo(Pedido.Root(), QStringLiteral("UF"));
    const QString CNPJ = Campo(Pedido.Root(), QStringLiteral("CNPJ"));
    const QString IE = Campo(Pedido.Root(), QStringLiteral("IE"));
    // Duas inscrições para o CNPJ consultado; uma só para a IE.
    const int Quantas = CNPJ.isEmpty() ? 1 : 2;
    QByteArray Corpo =
        Cabeca + "<cStat>" + QByteArray::number(Quantas == 1 ? 111 : 112) +
        "</cStat><xMotivo>Consulta cadastro com " +
        (Quantas == 1 ? QByteArray("uma ocorrência") : QByteArray("mais de uma ocorrência")) +
        "</xMotivo><UF>" + UF.toUtf8() + "</UF>" +
        (IE.isEmpty() ? "<CNPJ>" + CNPJ.toUtf8() + "</CNPJ>" : "<IE>" + IE.toUtf8() + "</IE>") +
        "<dhCons>" + Agora().toUtf8() + "</dhCons><cUF>35</cUF>";
    // Each IE is a fixed digit run followed by the entry's index, so the second entry's IE ends in
    // 1.
    for (int I = 0; I < Quantas; ++I)
        Corpo += "<infCad><IE>11111111111" + QByteArray::number(I) + "</IE><CNPJ>" +
                 (CNPJ.isEmpty() ? QByteArray("11222333000181") : CNPJ.toUtf8()) + "</CNPJ><UF>" +
                 UF.toUtf8() +
                 "</UF><cSit>1</cSit><indCredNFe>1</indCredNFe><indCredCTe>4"
                 "</indCredCTe><xNome>EMPRESA TESTE LTDA</xNome></infCad>";
    return Corpo + "</infCons></retConsCad>";
}

// Answers admCscNFCe without schema validation. indOp 3 reports a revocation with 152. Any other
// operation returns IdCSC padded to six digits and CSC, the same values ConferirQRCode checks.
QByteArray TAutorizadorTeste::CSCNFCe(const QByteArray& Payload)
{
    TDIDuXmlDocument Pedido;
    Pedido.LoadFromXml(Payload);
    const QString Operacao = Campo(Pedido.Root(), QStringLiteral("indOp"));
    QByteArray Corpo = "<retAdmCscNFCe versao=\"1.00\" xmlns=\"" + NS +
                       "\"><tpAmb>1</tpAmb><indOp>" + Operacao.toUtf8() + "</indOp>";
    if (Operacao == QLatin1String("3"))
        return Corpo + "<cStat>152</cStat><xMotivo>CSC revogado com sucesso</xMotivo>"
                       "</retAdmCscNFCe>";
    return Corpo +
           "<cStat>150</cStat><xMotivo>Consulta de CSC realizada</xMotivo><dadosCsc>"
           "<idCsc>" +
           QByteArray::number(IdCSC).rightJustified(6, '0') + "</idCsc><codigoCsc>" + CSC.toUtf8() +
           "</codigoCsc></dadosCsc></retAdmCscNFCe>";
}

// Answers envEvento. The lot is parsed only after its schema passes, and a non-zero
// cStatLoteEventos rejects the whole lot. Otherwise each evento gets its own retEvento and the lot
// gets 128. The responses are reversed when InverterRespostas is set.
QByteArray TAutorizadorTeste::Eventos(const QByteArray& Payload)
{
    QByteArray Cabeca = "<retEnvEvento versao=\"1.00\" xmlns=\"" + NS + "\">";
    TDIDuXmlDocument Lote;
    QString Falha = ErroSchema(Payload, QStringLiteral("envEvento_v1.00.xsd"));
    if (Falha.isEmpty()) {
        Lote.LoadFromXml(Payload);
        // idLote is echoed only for a lot that passed the schema.
        Cabeca += "<idLote>" + Campo(Lote.Root(), QStringLiteral("idLote")).toUtf8() + "</idLote>";
    }
    Cabeca += "<tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cOrgao>35</cOrgao>";
    if (!Falha.isEmpty()) {
        FFalhas.append(Falha);
        return Cabeca + "<cStat>215</cStat><xMotivo>Rejeição: Falha no schema XML</xMotivo>"
                        "</retEnvEvento>";
    }
    if (cStatLoteEventos != 0)
        return Cabeca + "<cStat>" + QByteArray::number(cStatLoteEventos) +
               "</cStat><xMotivo>Rejeição: lote recusado pela SEFAZ de teste</xMotivo>"
               "</retEnvEvento>";

    QList<QByteArray> Respostas;
    for (const TDIDuXmlNode* Evento : Lote.Root()->Childrens().FindAllAnyNs(QStringLiteral("evento"))) {
        const TDIDuXmlNode* Inf = Evento->Childrens().FindAnyNs(QStringLiteral("infEvento"));
        const QString Id = LerAtributo(Inf, QStringLiteral("Id"));
        const QString Chave = Campo(Inf, QStringLiteral("chNFe"));
        const QString Tipo = Campo(Inf, QStringLiteral("tpEvento"));
        const QString Sequencia = Campo(Inf, QStringLiteral("nSeqEvento"));
        const TDIDuXmlNode* Det = Inf ? Inf->Childrens().FindAnyNs(QStringLiteral("detEvento"))
                                      : nullptr;
        QByteArray Texto = Evento->OuterXml();
        // Only the opening tag is checked for xmlns, because descendants can carry their own
        // xmlns.
        if (!Texto.left(Texto.indexOf('>')).contains("xmlns="))
            Texto.replace("<evento", "<evento xmlns=\"" + NS + "\"");
        QString Erro;
        // The Id must be "ID" plus tpEvento, chNFe and nSeqEvento padded to two digits: 2 + 6 + 44
        // + 2 = 54 characters. Type 110111 with sequence 1 gives ID110111, then the key, then 01.
        if (Id.size() != 54 || Id != QStringLiteral("ID") + Tipo + Chave +
                                        Sequencia.rightJustified(2, u'0'))
            Erro = QStringLiteral("Id do evento inválido: ") + Id;
        if (Erro.isEmpty())
            Erro = ErroAssinatura("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Texto,
                                  QStringLiteral("infEvento"));
        // The detEvento content is validated on its own, against the schema named after the event
        // type; 110111 selects e110111_v1.00.xsd.
        if (Erro.isEmpty())
            Erro = ErroSchema("<detEvento versao=\"1.00\" xmlns=\"" + NS + "\">" +
                                  (Det ? Det->InnerXml() : QByteArray()) + "</detEvento>",
                              QStringLiteral("e") + Tipo + QStringLiteral("_v1.00.xsd"));
        int cStat = 135;
        QString xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
        // Duplicates are keyed by key, type and sequence. Cancelling a note already at 101,
        // including one set by Cancelar, also counts as a duplicate.
        const QString Registro = Chave + Tipo + Sequencia;
        const bool Cancelamento = Tipo == QLatin1String("110111");
        if (!Erro.isEmpty()) {
            FFalhas.append(Erro);
            cStat = 215;
            xMotivo = QStringLiteral("Rejeição: Falha no schema XML ou na assinatura do evento");
        } else if (FEventosRegistrados.contains(Registro) ||
                   (Cancelamento && FNotas.value(Chave).cStat == 101)) {
            cStat = 573;
            xMotivo = QStringLiteral("Rejeição: Duplicidade de Evento");
        } else if (Cancelamento && !FNotas.contains(Chave)) {
            // A cancellation for a key the server never stored is registered but not linked.
            cStat = 136;
            xMotivo = QStringLiteral("Evento registrado, mas não vinculado a NF-e");
        } else if (Cancelamento && CancelamentoForaDePrazo) {
            // CancelamentoForaDePrazo changes only the status. The cancellation is still
            // registered, and the note still becomes 101.
            cStat = 155;
            xMotivo = QStringLiteral("Cancelamento homologado fora de prazo");
        }
        QByteArray Resposta =
            "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE"
            "</verAplic><cOrgao>" +
            Campo(Inf, QStringLiteral("cOrgao")).toUtf8() + "</cOrgao><cStat>" +
            QByteArray::number(cStat) + "</cStat><xMotivo>" + Escapar(xMotivo) +
            "</xMotivo><chNFe>" + Chave.toUtf8() + "</chNFe><tpEvento>" + Tipo.toUtf8() +
            "</tpEvento><xEvento>" + Escapar(Campo(Det, QStringLiteral("descEvento"))) +
            "</xEvento><nSeqEvento>" + Sequencia.toUtf8() + "</nSeqEvento><dhRegEvento>" +
            Agora().toUtf8() + "</dhRegEvento>";
        // Registered statuses receive a protocol and are remembered, so the same key, type and
        // sequence is refused the next time.
        const bool Registrado = cStat == 135 || cStat == 136 || cStat == 155;
        if (Registrado) {
            FEventosRegistrados.append(Registro);
            Resposta += "<nProt>" + ProximoProtocolo().toUtf8() + "</nProt>";
        }
        // ChavesPendentes is appended to every event response, including rejected ones.
        for (const QString& Pendente : ChavesPendentes)
            Resposta += "<chNFePend>" + Pendente.toUtf8() + "</chNFePend>";
        Resposta += "</infEvento></retEvento>";
        // Only a registered cancellation of a stored note changes that note. It gets cStat 101 and
        // a procEventoNFe made of the signed event and this response, which ConsultarSituacao then
        // returns.
        if (Registrado && Cancelamento && FNotas.contains(Chave)) {
            TNotaNaSefaz& Nota = FNotas[Chave];
            Nota.cStat = 101;
            Nota.Eventos.append("<procEventoNFe versao=\"1.00\" xmlns=\"" + NS + "\">" + Texto +
                                Resposta + "</procEventoNFe>");
        }
        Respostas.append(Resposta);
    }
    // Reversing changes only the order of the retEvento elements in the lot, not their content.
    if (InverterRespostas)
        std::reverse(Respostas.begin(), Respostas.end());
    QByteArray Corpo = Cabeca + "<cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>";
    for (const QByteArray& Resposta : Respostas)
        Corpo += Resposta;
    return Corpo + "</retEnvEvento>";
}

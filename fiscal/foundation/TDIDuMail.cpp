// Componente de e-mail (SMTP) ligado ao componente fiscal: mensagem MIME e envio pela libcurl.
#include "fiscal/foundation/TDIDuMail.h"

#include "fiscal/foundation/EDIDuException.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>

namespace {

// Every header line and every MIME line ends in CRLF.
const QByteArray CRLF = "\r\n";

/// Texto de cabeçalho: como está quando ASCII imprimível, senão codificado (RFC 2047).
QByteArray TextoCabecalho(const QString& Texto)
{
    // Printable ASCII means bytes 32 to 126. Bytes of multibyte UTF-8 sequences fail this test
    // whether char is signed or not, so any accented letter turns the whole text into one base64
    // encoded word of the form =?UTF-8?B?...?=.
    const QByteArray Utf8 = Texto.toUtf8();
    const bool Ascii =
        std::all_of(Utf8.begin(), Utf8.end(), [](char C) { return C >= 32 && C < 127; });
    if (Ascii)
        return Utf8;
    return "=?UTF-8?B?" + Utf8.toBase64() + "?=";
}

// Addresses are trimmed and joined with ", " without any encoding.
QByteArray ListaEnderecos(const QStringList& Enderecos)
{
    QByteArrayList Partes;
    for (const QString& Endereco : Enderecos)
        Partes << Endereco.trimmed().toUtf8();
    return Partes.join(", ");
}

/// Base64 em linhas de 76 caracteres.
QByteArray Base64EmLinhas(const QByteArray& Dados)
{
    // Every 76-character slice gets its own CRLF, including the last one. For example, 100 bytes
    // become 136 base64 characters on two lines of 76 and 60; empty input gives an empty result.
    const QByteArray Codificado = Dados.toBase64();
    QByteArray Resultado;
    for (qsizetype I = 0; I < Codificado.size(); I += 76)
        Resultado += Codificado.mid(I, 76) + CRLF;
    return Resultado;
}

// Chooses the content type by the lower-cased extension; unknown or missing extensions fall back
// to application/octet-stream.
QByteArray TipoDoArquivo(const QString& Nome)
{
    const QString Extensao = QFileInfo(Nome).suffix().toLower();
    if (Extensao == QLatin1String("xml"))
        return "application/xml";
    if (Extensao == QLatin1String("pdf"))
        return "application/pdf";
    if (Extensao == QLatin1String("txt"))
        return "text/plain";
    if (Extensao == QLatin1String("png"))
        return "image/png";
    return "application/octet-stream";
}

// Text parts are always UTF-8 encoded as base64, so only ASCII bytes go out for the body.
QByteArray ParteTexto(const QByteArray& Tipo, const QString& Texto)
{
    return "Content-Type: " + Tipo + "; charset=UTF-8" + CRLF +
           "Content-Transfer-Encoding: base64" + CRLF + CRLF + Base64EmLinhas(Texto.toUtf8());
}

// Each call uses a fresh UUID, so the alternative part nested inside the mixed part never shares a
// boundary with it.
QByteArray NovaFronteira()
{
    return "=_orvi_" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

/// Estado de um envio, visto pelas funções de retorno da libcurl.
struct TEnvio
{
    QByteArray Mensagem;
    // Read offset into Mensagem; Send resets it to 0 before each attempt so that a retry resends
    // the whole message.
    qsizetype Posicao = 0;
    // The last server reply line; UltimoErroServidor keeps the last one that starts with 4 or 5,
    // for the error message.
    QByteArray UltimaResposta;
    QByteArray UltimoErroServidor;
    // Counts the RCPT TO commands seen so far. Together with QuantosPara and QuantosCC it tells
    // which address group the current command belongs to.
    int Destinatarios = 0;
    int QuantosPara = 0;
    int QuantosCC = 0;
    // Set by Send to pass a stage on only when it is later than the last one reported.
    std::function<void(TEtapaEmail)> Etapa;
};

// libcurl read callback. It copies up to Tamanho*Quantidade bytes from the current offset; once
// Posicao reaches the end it returns 0, which tells libcurl the message is complete.
size_t LerMensagem(char* Destino, size_t Tamanho, size_t Quantidade, void* Dados)
{
    auto* Envio = static_cast<TEnvio*>(Dados);
    const qsizetype Cabe = qsizetype(Tamanho * Quantidade);
    const qsizetype Resta = Envio->Mensagem.size() - Envio->Posicao;
    const qsizetype Copia = qMin(Cabe, Resta);
    memcpy(Destino, Envio->Mensagem.constData() + Envio->Posicao, size_t(Copia));
    Envio->Posicao += Copia;
    return size_t(Copia);
}

// Observes the SMTP dialogue. Incoming header data updates the last reply, and outgoing commands
// are mapped to progress stages. It always returns 0, as libcurl requires.
int Depurar(CURL*, curl_infotype Tipo, char* Dados, size_t Tamanho, void* Contexto)
{
    auto* Envio = static_cast<TEnvio*>(Contexto);
    const QByteArray Linha = QByteArray(Dados, qsizetype(Tamanho)).trimmed();
    if (Tipo == CURLINFO_HEADER_IN) {
        // Respostas de várias linhas vêm juntas; vale a última.
        const QByteArray Ultima = Linha.mid(Linha.lastIndexOf('\n') + 1).trimmed();
        Envio->UltimaResposta = Ultima;
        if (Ultima.size() >= 3 && (Ultima.at(0) == '4' || Ultima.at(0) == '5'))
            Envio->UltimoErroServidor = Ultima;
    } else if (Tipo == CURLINFO_HEADER_OUT) {
        const QByteArray Comando = Linha.toUpper();
        if (Comando.startsWith("AUTH"))
            Envio->Etapa(TEtapaEmail::emLogin);
        else if (Comando.startsWith("MAIL FROM"))
            Envio->Etapa(TEtapaEmail::emInicioEnvio);
        else if (Comando.startsWith("RCPT TO")) {
            // With 2 To and 1 Cc addresses, commands 0 and 1 report emDestinatarios, command 2
            // reports emCopias, and any later one reports emCopiasOcultas.
            const int N = Envio->Destinatarios++;
            Envio->Etapa(N < Envio->QuantosPara ? TEtapaEmail::emDestinatarios
                         : N < Envio->QuantosPara + Envio->QuantosCC
                             ? TEtapaEmail::emCopias
                             : TEtapaEmail::emCopiasOcultas);
        } else if (Comando.startsWith("DATA")) {
            // Reply-To has no SMTP command of its own, so its stage is reported just before DATA.
            Envio->Etapa(TEtapaEmail::emResponderPara);
            Envio->Etapa(TEtapaEmail::emDados);
        } else if (Comando.startsWith("QUIT"))
            Envio->Etapa(TEtapaEmail::emLogout);
    }
    return 0;
}

// A missing or unreadable file gives an empty array instead of an error.
QByteArray LerArquivo(const QString& Caminho)
{
    QFile Arquivo(Caminho);
    if (!Arquivo.open(QIODevice::ReadOnly))
        return {};
    return Arquivo.readAll();
}

} // namespace

// Resets only the message content; the server, credentials and other settings are kept.
void TDIDuMail::Clear()
{
    FPara.clear();
    FCC.clear();
    FBCC.clear();
    FResponderPara.clear();
    FAssunto.clear();
    FCorpo.clear();
    FCorpoAlternativo.clear();
    FAnexos.clear();
}

// Blank addresses are ignored and the others are stored trimmed; AddCC, AddBCC and AddReplyTo
// follow the same rule.
void TDIDuMail::AddAddress(const QString& Endereco)
{
    if (!Endereco.trimmed().isEmpty())
        FPara << Endereco.trimmed();
}

void TDIDuMail::SetSubject(const QString& Assunto)
{
    FAssunto = Assunto;
}

void TDIDuMail::SetBody(const QString& Corpo)
{
    FCorpo = Corpo;
}

void TDIDuMail::SetAltBody(const QString& Corpo)
{
    FCorpoAlternativo = Corpo;
}

void TDIDuMail::ClearAttachments()
{
    FAnexos.clear();
}

void TDIDuMail::AddAttachment(const QByteArray& Dados, const QString& NomeArquivo)
{
    FAnexos.append({Dados, NomeArquivo, QString()});
}

void TDIDuMail::AddAttachmentFile(const QString& Arquivo)
{
    // Stores only the path and the displayed name; the file is read when the message is built, so
    // it must still exist when Send runs.
    FAnexos.append({QByteArray(), QFileInfo(Arquivo).fileName(), Arquivo});
}

void TDIDuMail::AddCC(const QString& Endereco)
{
    if (!Endereco.trimmed().isEmpty())
        FCC << Endereco.trimmed();
}

void TDIDuMail::AddBCC(const QString& Endereco)
{
    if (!Endereco.trimmed().isEmpty())
        FBCC << Endereco.trimmed();
}

void TDIDuMail::AddReplyTo(const QString& Endereco)
{
    if (!Endereco.trimmed().isEmpty())
        FResponderPara << Endereco.trimmed();
}

void TDIDuMail::Etapa(TEtapaEmail AEtapa)
{
    if (OnMailProcess)
        OnMailProcess(AEtapa);
}

// Builds the headers, then the body: multipart/alternative, with plain text first and HTML second,
// when a distinct alternative body exists, and a single text/plain part otherwise. Attachments
// wrap that body in multipart/mixed. Bcc addresses never appear in the headers; they go only to
// the envelope in Send.
QByteArray TDIDuMail::MontarMensagem() const
{
    QByteArray Cabecalho;
    // With FromName set, the header reads "Name <address>"; otherwise it holds just the address.
    const QByteArray Remetente =
        FromName.trimmed().isEmpty()
            ? From.trimmed().toUtf8()
            : TextoCabecalho(FromName.trimmed()) + " <" + From.trimmed().toUtf8() + ">";
    Cabecalho +=
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + CRLF;
    Cabecalho += "From: " + Remetente + CRLF;
    Cabecalho += "To: " + ListaEnderecos(FPara) + CRLF;
    if (!FCC.isEmpty())
        Cabecalho += "Cc: " + ListaEnderecos(FCC) + CRLF;
    if (!FResponderPara.isEmpty())
        Cabecalho += "Reply-To: " + ListaEnderecos(FResponderPara) + CRLF;
    Cabecalho += "Subject: " + TextoCabecalho(FAssunto) + CRLF;
    Cabecalho += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@orvi>" + CRLF;
    // The read-receipt request goes back to the From address.
    if (ReadingConfirmation)
        Cabecalho += "Disposition-Notification-To: " + From.trimmed().toUtf8() + CRLF;
    Cabecalho += "MIME-Version: 1.0" + CRLF;

    QByteArray Corpo;
    // When the alternative body is empty or equals the body, only one text/plain part is sent,
    // even if the body holds HTML.
    if (!FCorpoAlternativo.isEmpty() && FCorpoAlternativo != FCorpo) {
        const QByteArray Fronteira = NovaFronteira();
        Corpo = "Content-Type: multipart/alternative; boundary=\"" + Fronteira + "\"" + CRLF +
                CRLF + "--" + Fronteira + CRLF + ParteTexto("text/plain", FCorpoAlternativo) +
                "--" + Fronteira + CRLF + ParteTexto("text/html", FCorpo) + "--" + Fronteira +
                "--" + CRLF;
    } else {
        Corpo = ParteTexto("text/plain", FCorpo);
    }

    if (FAnexos.isEmpty())
        return Cabecalho + Corpo;

    const QByteArray Fronteira = NovaFronteira();
    QByteArray Mensagem = Cabecalho + "Content-Type: multipart/mixed; boundary=\"" + Fronteira +
                          "\"" + CRLF + CRLF + "--" + Fronteira + CRLF + Corpo;
    for (const TAnexo& Anexo : FAnexos) {
        QByteArray Dados = Anexo.Dados;
        if (!Anexo.Arquivo.isEmpty()) {
            QFile Arquivo(Anexo.Arquivo);
            // An attachment file that cannot be opened stops the whole message from being built,
            // and Send reports that as emErro.
            if (!Arquivo.open(QIODevice::ReadOnly))
                throw EDIDuException(
                    QStringLiteral("Erro ao enviar e-mail: anexo não encontrado: ") +
                    Anexo.Arquivo);
            Dados = Arquivo.readAll();
        }
        const QByteArray Nome = TextoCabecalho(Anexo.NomeArquivo);
        Mensagem += "--" + Fronteira + CRLF + "Content-Type: " + TipoDoArquivo(Anexo.NomeArquivo) +
                    "; name=\"" + Nome + "\"" + CRLF +
                    "Content-Disposition: attachment; filename=\"" + Nome + "\"" + CRLF +
                    "Content-Transfer-Encoding: base64" + CRLF + CRLF + Base64EmLinhas(Dados);
    }
    return Mensagem + "--" + Fronteira + "--" + CRLF;
}

// Reports fixed stages through Etapa: validation, message building, then up to Attempts libcurl
// transfers. Any exception reports emErro before it propagates, and emConcluido is reported only
// after a successful transfer.
void TDIDuMail::Send()
{
    Etapa(TEtapaEmail::emInicio);
    try {
        if (Host.trimmed().isEmpty())
            throw EDIDuException(
                QStringLiteral("Erro ao enviar e-mail: servidor SMTP não informado."));
        if (FPara.isEmpty() && FCC.isEmpty() && FBCC.isEmpty())
            throw EDIDuException(
                QStringLiteral("Erro ao enviar e-mail: nenhum destinatário informado."));

        Etapa(TEtapaEmail::emCabecalho);
        TEnvio Envio;
        Envio.QuantosPara = int(FPara.size());
        Envio.QuantosCC = int(FCC.size());
        TEtapaEmail UltimaEtapa = TEtapaEmail::emCabecalho;
        // A stage goes out only when it comes later in the enum order than the last one, so
        // repeated RCPT TO commands or retries never repeat a stage or step back.
        Envio.Etapa = [&](TEtapaEmail Nova) {
            if (Nova > UltimaEtapa) {
                UltimaEtapa = Nova;
                Etapa(Nova);
            }
        };
        Envio.Etapa(TEtapaEmail::emPartesMime);
        Envio.Mensagem = MontarMensagem();

        // SMTPS com SetSSL (os dois ligados: SMTPS só na porta 465, senão STARTTLS).
        const bool Implicito = SetSSL && (!SetTLS || Port.trimmed() == QLatin1String("465"));
        const QByteArray URL = (Implicito ? "smtps://" : "smtp://") + Host.trimmed().toUtf8() +
                               ":" + Port.trimmed().toUtf8();
        const QByteArray Usuario = Username.toUtf8();
        const QByteArray Senha = Password.toUtf8();
        // The envelope sender is the bare From address, whatever display name the header carries.
        const QByteArray Envelope = "<" + From.trimmed().toUtf8() + ">";
        // The CA data is the system bundle plus ArquivoCA appended when it is set; when both are
        // empty, libcurl's default CA settings are left alone.
        QByteArray Autoridades = LerArquivo(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
        if (!ArquivoCA.isEmpty())
            Autoridades += "\n" + LerArquivo(ArquivoCA);

        CURLcode Resultado = CURLE_OK;
        char Erro[CURL_ERROR_SIZE] = {};
        // Makes at least one attempt. A retry happens only when the connection could not be made;
        // any other result, success or failure, ends the loop.
        const int Vezes = qMax(1, Attempts);
        for (int Tentativa = 1; Tentativa <= Vezes; ++Tentativa) {
            CURL* Curl = curl_easy_init();
            if (!Curl)
                throw EDIDuException(
                    QStringLiteral("Erro ao enviar e-mail: libcurl indisponível."));
            // Recipients are added as To, then Cc, then Bcc, which is the order Depurar relies on
            // to classify RCPT TO commands.
            curl_slist* Destinos = nullptr;
            for (const QStringList* Lista : {&FPara, &FCC, &FBCC})
                for (const QString& Endereco : *Lista)
                    Destinos =
                        curl_slist_append(Destinos, ("<" + Endereco.toUtf8() + ">").constData());
            // These are reset so that every attempt sends the full message and counts recipients
            // from zero.
            Envio.Posicao = 0;
            Envio.Destinatarios = 0;
            Erro[0] = '\0';
            curl_easy_setopt(Curl, CURLOPT_URL, URL.constData());
            curl_easy_setopt(Curl, CURLOPT_MAIL_FROM, Envelope.constData());
            curl_easy_setopt(Curl, CURLOPT_MAIL_RCPT, Destinos);
            curl_easy_setopt(Curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(Curl, CURLOPT_READFUNCTION, &LerMensagem);
            curl_easy_setopt(Curl, CURLOPT_READDATA, &Envio);
            curl_easy_setopt(Curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(Envio.Mensagem.size()));
            curl_easy_setopt(Curl, CURLOPT_ERRORBUFFER, Erro);
            curl_easy_setopt(Curl, CURLOPT_NOSIGNAL, 1L);
            // TimeOut is in milliseconds and bounds both the connection and the whole transfer;
            // values below 1 become 1.
            curl_easy_setopt(Curl, CURLOPT_TIMEOUT_MS, long(qMax(1, TimeOut)));
            curl_easy_setopt(Curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, TimeOut)));
            // Verbose mode is what makes libcurl pass the SMTP dialogue to the debug callback.
            curl_easy_setopt(Curl, CURLOPT_VERBOSE, 1L);
            curl_easy_setopt(Curl, CURLOPT_DEBUGFUNCTION, &Depurar);
            curl_easy_setopt(Curl, CURLOPT_DEBUGDATA, &Envio);
            if (SetTLS && !Implicito)
                curl_easy_setopt(Curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYHOST, 2L);
            // With NOCOPY libcurl reads Autoridades in place; the array lives until Send returns.
            curl_blob Blob{Autoridades.data(), size_t(Autoridades.size()), CURL_BLOB_NOCOPY};
            if (!Autoridades.isEmpty())
                curl_easy_setopt(Curl, CURLOPT_CAINFO_BLOB, &Blob);
            if (!Usuario.isEmpty()) {
                curl_easy_setopt(Curl, CURLOPT_USERNAME, Usuario.constData());
                curl_easy_setopt(Curl, CURLOPT_PASSWORD, Senha.constData());
            }
            Resultado = curl_easy_perform(Curl);
            curl_slist_free_all(Destinos);
            curl_easy_cleanup(Curl);
            if (Resultado != CURLE_COULDNT_CONNECT)
                break;
        }
        // The message prefers libcurl's error buffer over the generic text for the code, and
        // appends the last 4xx or 5xx server reply when one was seen.
        if (Resultado != CURLE_OK) {
            QString Mensagem = QStringLiteral("Erro ao enviar e-mail: ") +
                               QString::fromUtf8(Erro[0] ? Erro : curl_easy_strerror(Resultado));
            if (!Envio.UltimoErroServidor.isEmpty())
                Mensagem += QStringLiteral("\r\n") + QString::fromUtf8(Envio.UltimoErroServidor);
            throw EDIDuException(Mensagem);
        }
        // Reports logout even if no QUIT was seen; it is dropped when logout was already reported.
        Envio.Etapa(TEtapaEmail::emLogout);
    } catch (...) {
        Etapa(TEtapaEmail::emErro);
        throw;
    }
    Etapa(TEtapaEmail::emConcluido);
}

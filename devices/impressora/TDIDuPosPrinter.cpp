// Impressora de cupom: texto com tags, buffer de linhas, status e identificação.
#include "devices/impressora/TDIDuPosPrinter.h"

#include "devices/LogDispositivos.h"
#include "devices/impressora/PaginaDeCodigo.h"
#include "devices/impressora/TDIDuEscPosEpson.h"
#include "devices/portas/TDIDuDevice.h"
#include "platform/util/Hash.h"

#include <QDateTime>
#include <QFile>
#include <QThread>

#include <cmath>

namespace {

// Eighty dashes, used as the separator line above and below the activation and deactivation
// banners written to the log.
const QString Regua = QString(80, u'-');

// Executa uma ação ao sair do bloco, também quando o bloco lança.
template <class F> class TAoSair
{
public:
    // Takes the action by value. Copying is deleted, so a copied guard can never run the same
    // action a second time.
    explicit TAoSair(F Acao) : FAcao(std::move(Acao)) {}
    // Also runs during stack unwinding. This is how the port gets closed and the device timeouts
    // get restored when a send or a read throws.
    ~TAoSair() { FAcao(); }
    TAoSair(const TAoSair&) = delete;
    TAoSair& operator=(const TAoSair&) = delete;

private:
    F FAcao;
};

QString SimNao(bool Valor)
{
    return Valor ? QStringLiteral("SIM") : QStringLiteral("NAO");
}

// O número do conteúdo de uma tag, ou o padrão quando não é um número.
int Numero(const QByteArray& Conteudo, int Padrao)
{
    bool Ok = false;
    // Surrounding spaces are ignored, so " 42 " gives 42. "abc" or an empty tag gives Padrao,
    // which lets a malformed configuration tag keep the current setting.
    const int Valor = Conteudo.trimmed().toInt(&Ok);
    return Ok ? Valor : Padrao;
}

// Verdadeiro ou falso do conteúdo de uma tag: um número (0 é falso) ou true/false em qualquer
// caixa; outro texto dá o padrão.
bool Logico(const QByteArray& Conteudo, bool Padrao)
{
    const QByteArray Texto = Conteudo.trimmed().toLower();
    bool Ok = false;
    // Any integer counts, so "2" is true and "0" is false. "TRUE" matches after lowering, and text
    // such as "sim" falls through to Padrao.
    const qlonglong Valor = Texto.toLongLong(&Ok);
    if (Ok)
        return Valor != 0;
    if (Texto == "true")
        return true;
    if (Texto == "false")
        return false;
    return Padrao;
}

QByteArray Filtrar(const QByteArray& Dados, const std::function<bool(char)>& Aceita)
{
    QByteArray Resultado;
    // Accepted bytes keep their original order. An empty input, or one with no accepted byte,
    // yields an empty array.
    for (char C : Dados) {
        if (Aceita(C))
            Resultado += C;
    }
    return Resultado;
}

bool Digito(char C)
{
    return C >= '0' && C <= '9';
}

QByteArray ZerosAEsquerda(const QByteArray& Digitos, int Tamanho)
{
    // Longer input is cut from the right: 13 digits for size 12 keep the first 12. Shorter input
    // is padded on the left: "1234" at size 7 becomes "0001234".
    if (Digitos.size() >= Tamanho)
        return Digitos.left(Tamanho);
    return QByteArray(Tamanho - Digitos.size(), '0') + Digitos;
}

bool EhBase64(const QByteArray& Texto)
{
    // A shape test only. The length must be a nonzero multiple of 4, and after the trailing '='
    // padding is skipped every byte must come from the Base64 alphabet. A path like "logo.bmp" has
    // 8 bytes but fails on the '.'.
    if (Texto.isEmpty() || Texto.size() % 4 != 0)
        return false;
    qsizetype Fim = Texto.size();
    while (Fim > 0 && Texto[Fim - 1] == '=')
        --Fim;
    for (qsizetype I = 0; I < Fim; ++I) {
        const char C = Texto[I];
        if (!(Digito(C) || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '+' ||
              C == '/'))
            return false;
    }
    return true;
}

} // namespace

// Every mutation of the buffer ends in Mudou, so the owning printer can flush as soon as the line
// count passes its limit.
void TDIDuPosBuffer::Add(const QString& Linha)
{
    FLinhas.append(Linha);
    Mudou();
}

void TDIDuPosBuffer::Insert(int Indice, const QString& Linha)
{
    FLinhas.insert(Indice, Linha);
    Mudou();
}

void TDIDuPosBuffer::Definir(const QStringList& Linhas)
{
    FLinhas = Linhas;
    Mudou();
}

void TDIDuPosBuffer::Clear()
{
    FLinhas.clear();
    Mudou();
}

void TDIDuPosBuffer::Mudou()
{
    // Calls back into the owner. When Imprimir clears the buffer this runs again with zero lines,
    // so the flush does not recurse.
    FDono.ConferirBuffer();
}

// Starts with an owned plain-text dialect whose column ratios are both 1.0, so Colunas gives the
// same width for every font until a model is chosen. The 300 ms device timeout is the value TxRx
// falls back to when no timeout is passed.
TDIDuPosPrinter::TDIDuPosPrinter() : FDevice(std::make_unique<TDIDuDevice>())
{
    FDevice->SetTimeOutMilissegundos(300);
    FDialetoProprio = std::make_unique<TDIDuPosPrinterClass>(this);
    FDialetoProprio->RazaoColunaFonte = TDIDuPosRazaoColunaFonte{1.0, 1.0};
    FDialeto = FDialetoProprio.get();
    RegistrarTags();
    // The tag processor only finds tags. These three hooks send each single tag, each block tag
    // with its content, and each response block back to this object, and through it to the current
    // dialect.
    FTagProcessor.OnTraduzirTag = [this](const QString& ATag, QByteArray& Traduzida) {
        TraduzirTag(ATag, Traduzida);
    };
    FTagProcessor.OnTraduzirTagBloco = [this](const QString& ATag, const QByteArray& Conteudo,
                                              QByteArray& Traduzido) {
        TraduzirTagBloco(ATag, Conteudo, Traduzido);
    };
    FTagProcessor.OnAdicionarBlocoResposta = [this](const QByteArray& Conteudo) {
        AdicionarBlocoResposta(Conteudo);
    };
}

TDIDuPosPrinter::~TDIDuPosPrinter() = default;

void TDIDuPosPrinter::RegistrarTags()
{
    TDIDuTagProcessor& P = FTagProcessor;
    // Groups registered with false are standalone tags translated by TraduzirTag. Groups
    // registered with true enclose content and reach TraduzirTagBloco together with it. The
    // descriptions are the text that ImprimirTags prints.
    P.AddTags({"<e>",   "</e>", "<a>",   "</a>",  "<n>",   "</n>",  "<s>",
               "</s>",  "<c>",  "</c>",  "<i>",   "</i>",  "</fn>", "</fa>",
               "</fb>", "<in>", "</in>", "</ae>", "</ce>", "</ad>"},
              {"Liga Expandido",
               "Desliga Expandido",
               "Liga Altura Dupla",
               "Desliga Altura Dupla",
               "Liga Negrito",
               "Desliga Negrito",
               "Liga Sublinhado",
               "Desliga Sublinhado",
               "Liga Condensado",
               "Desliga Condensado",
               "Liga Italico",
               "Desliga Italico",
               "Fonte Normal",
               "Liga Fonte Tipo A (normal)",
               "Liga Fonte Tipo B (condensada)",
               "Liga Fonte Invertida (Fundo Preto)",
               "Desliga Fonte Invertida",
               "Liga Alinhamento a Esquerda",
               "Liga Alinhamento ao Centro",
               "Liga Alinhamento a Direita"},
              false);
    P.AddTags({"</linha_simples>", "</linha_dupla>", "</pular_linhas>", "</logo>", "</corte>",
               "</corte_parcial>", "</corte_total>", "</abre_gaveta>", "</beep>", "</zera>",
               "</lf>", "</cr>", "</reset>"},
              {"Imprime Linha Simples", "Imprime Linha Dupla",
               "Pula N Linhas de acordo com propriedade do componente",
               "Imprime Logotipo já gravado na Impressora (use utilitário do fabricante)",
               "Efetua Corte, conforme configuração de \"TipoCorte\"",
               "Efetua Corte Parcial no Papel (não disponivel em alguns modelos)",
               "Efetua Corte Total no papel", "Aciona a abertura da Gaveta de Dinheiro",
               "Emite um Beep na Impressora (não disponivel em alguns modelos)",
               "Reseta as configurações de Fonte Alinhamento.<LF>Ajusta Página de Código e "
               "Espaço entre Linhas",
               "Pula para a própxima linha", "Retorna para o Inicio da Linha",
               "Reseta as configurações de Fonte Alinhamento"},
              false);
    // These alignment blocks pad or cut their content to the column count of the font that is
    // active when they are translated.
    P.AddTags({"<ad>", "<ae>", "<ce>"},
              {"Texto Alinhado a Direita", "Texto Alinhado a Esquerda", "Texto Centralizado"},
              true);
    P.AddTags({"<ean8>", "<ean13>", "<std>", "<inter>", "<code11>", "<code39>", "<code93>",
               "<code128>", "<upca>", "<upce>", "<codabar>", "<msi>", "<code128a>", "<code128b>",
               "<code128c>", "<qrcode>"},
              {"Cod.Barras EAN8 - 7 numeros e 1 dig.verificador",
               "Cod.Barras EAN13 - 12 numeros e 1 dig.verificador",
               "Cod.Barras \"Standard 2 of 5\" - apenas números, tamanho livre",
               "Cod.Barras \"Interleaved 2 of 5\" - apenas números, tamanho PAR",
               "Cod.Barras Code11 - apenas números, tamanho livre",
               "Cod.Barras Code39 - Aceita: 0..9,A..Z, ,$,%,*,+,-,.,/, tamanho livre",
               "Cod.Barras Code93 - Aceita: 0..9,A..Z,-,., ,$,/,+,%, tamanho livre",
               "Cod.Barras Code128 - Todos os caracteres ASCII, tamanho livre",
               "Cod.Barras UPCA - 11 numeros e 1 dig.verificador",
               "Cod.Barras UPCE - 11 numeros e 1 dig.verificador",
               "Cod.Barras CodaBar - Aceita: 0..9,A..D,a..d,$,+,-,.,/,:, tamanho livre",
               "Cod.Barra MSI - Apenas números, 1 dígito verificador",
               "Cod.Barras Code128 - Subtipo A",
               "Cod.Barras Code128 - Subtipo B (padrão) = <code128>",
               "Cod.Barras Code128 - Subtipo C (informar valores em BCD)", "Cod.Barras QrCode"},
              true);
    // As a block, this tag takes the drawer number as its content. The standalone </abre_gaveta>
    // always asks the dialect for drawer 1.
    P.AddTag("<abre_gaveta>", "Abertura de Gaveta Específica (1 ou 2)", true);
    P.AddTag("<barra_mostrar>",
             "Configura se deve exibir conteudo abaixo do Cod.Barras: 0-NAO; 1-SIM", true);
    P.AddTag("<barra_largura>", "Configura a Largura das Barras do Cod.Barras: 0 a 5. (0=default)",
             true);
    P.AddTag("<barra_altura>", "Configura a Altura do Cod.Barras: 0 a 255. (0=default)", true);
    P.AddTag("<qrcode>", "Imprime QRCode de acordo com \"ConfigQRCode\"", true);
    P.AddTag("<qrcode_tipo>", "Configura o Tipo de QRCode: 1,2", true);
    P.AddTag("<qrcode_largura>", "Configura a Largura do QRCode: 1 a 16", true);
    P.AddTag("<qrcode_error>", "Configura o Error Level do QRCode: 0 a 3", true);
    // TraduzirTagBloco picks between the three content forms by inspecting the content: 0/1 art
    // first, then Base64, then a file path.
    P.AddTag("<bmp>",
             "Imprime Imagem BMP monocromática. Conteúdo pode ser: Path da Imagem, Stream em "
             "Base64 ou AscII Art (0 e 1)",
             true);
    // Page-mode tags also toggle FModoPagina through AtualizarEstadoTag, besides sending the
    // dialect's commands.
    P.AddTag("<mp>", "Liga Modo de Impressão em Página (em memória)", false);
    P.AddTag("</mp>", "Desliga Modo de Impressão Página (em memória)", false);
    P.AddTag("</mp_imprimir>", "Comanda a Impressão da Página na memória", false);
    P.AddTag("<mp_direcao>",
             "Direção Texto no Modo Página: 0-Esquerda/Direta, 1-Topo/Baixo, "
             "2-Direita/Esquerda, 3-Baixo/Topo",
             true);
    P.AddTag("<mp_esquerda>", "Posição Inicial Horizontal Modo Página (Esquerda)", true);
    P.AddTag("<mp_topo>", "Posição Inicial Vertical Modo Página (Topo)", true);
    P.AddTag("<mp_largura>", "Largura da Região no Modo Página", true);
    P.AddTag("<mp_altura>", "Altura da Região no Modo Página", true);
    P.AddTag("<mp_espaco>", "Espaço entre Linhas na Região no Modo Página", true);
    P.AddTag("</mp_configurar>",
             "Envia a configuração de Coordenadas da Região e direção do Modo Página", false);
    P.AddTag("<mp_pos>", "Define Posição X,Y no Modo Página", true);
    P.AddTag("<logo_imprimir>",
             "Configura a Impressão ou não do Logo Tipo: 0-NÃO, 1-SIM (default = 1)", true);
    P.AddTag("<logo_kc1>", "Configura a posição KC1 do Logo a ser impresso. Ex: 0=48", true);
    P.AddTag("<logo_kc2>", "Configura a posição KC2 do Logo a ser impresso. Ex: 1=49", true);
    P.AddTag("<logo_fatorx>", "Configura o aumento Horizonal do Logo, de 1 a 4", true);
    P.AddTag("<logo_fatory>", "Configura o aumento Vertical do Logo, de 1 a 4", true);
    // ImprimirTags wraps its whole help listing in this block so that the tag names in it are
    // printed as text.
    P.AddTag("<ignorar_tags>", "Ignora todas as Tags contidas no Bloco", true);
}

// ---------------------------------------------------------------------------------------------
// Modelo e porta

void TDIDuPosPrinter::TrocarDialeto(TDIDuPosPrinterClass* Novo, bool Dono)
{
    // Leaving an external dialect puts back the send hook that SetModeloExterno saved when the
    // external dialect was attached.
    if (FDialeto == FModeloExterno && FDialeto)
        OnEnviarStringDevice = FOnEnviarStringDevicePadrao;
    // With Dono, the printer takes ownership of Novo and the previously owned dialect is
    // destroyed. Without it, any owned dialect is destroyed and Novo is not stored in
    // FDialetoProprio.
    if (Dono)
        FDialetoProprio.reset(Novo);
    else
        FDialetoProprio.reset();
    FDialeto = Novo;
}

void TDIDuPosPrinter::SetModelo(TDIDuPosPrinterModelo Valor)
{
    using enum TDIDuPosPrinterModelo;
    if (Valor == FModelo)
        return;
    // A model change while active closes the device first. Ativar calls this before it sets
    // FAtivo, so a model switched there by detection does not deactivate anything.
    if (FAtivo)
        Desativar();
    GravarLog(QStringLiteral("SetModelo(%1)").arg(NomeModelo(Valor)));
    switch (Valor) {
    case ppTexto: {
        auto* Texto = new TDIDuPosPrinterClass(this);
        Texto->RazaoColunaFonte = TDIDuPosRazaoColunaFonte{1.0, 1.0};
        TrocarDialeto(Texto, true);
        break;
    }
    case ppEscPosEpson:
        TrocarDialeto(new TDIDuEscPosEpson(this), true);
        break;
    case ppExterno:
        // ppExterno can only be chosen after SetModeloExterno has supplied a dialect object.
        if (!FModeloExterno)
            throw EPosPrinterException(QStringLiteral("Nenhum Modelo Externo atribuído"));
        TrocarDialeto(FModeloExterno, false);
        break;
    default:
        throw EPosPrinterException(
            QStringLiteral("Modelo de impressora %1 não disponível nesta versão")
                .arg(NomeModelo(Valor)));
    }
    // FModelo is updated only after a successful switch. A throwing case leaves the model value
    // unchanged.
    FModelo = Valor;
}

void TDIDuPosPrinter::SetModeloExterno(TDIDuPosPrinterClass* Valor)
{
    if (Valor == FModeloExterno)
        return;
    GravarLog(QStringLiteral("SetModeloExterno()"));
    if (!Valor) {
        // Troca primeiro, para a troca reconhecer o dialeto externo e restaurar o envio padrão.
        SetModelo(TDIDuPosPrinterModelo::ppTexto);
        FModeloExterno = nullptr;
        return;
    }
    // The send hook is saved only when coming from a built-in dialect. Swapping one external
    // dialect for another keeps the hook saved the first time instead of overwriting it with the
    // current one.
    const bool EraExterno = FDialeto == FModeloExterno;
    if (!EraExterno)
        FOnEnviarStringDevicePadrao = OnEnviarStringDevice;
    // Any owned dialect is destroyed. FDialeto then points at the caller's object, which is never
    // placed in FDialetoProprio.
    FDialetoProprio.reset();
    FModeloExterno = Valor;
    FDialeto = Valor;
    FModelo = TDIDuPosPrinterModelo::ppExterno;
    // Configurar runs at once, even while the printer is inactive. Built-in models are configured
    // only by Ativar.
    FDialeto->Configurar();
}

QString TDIDuPosPrinter::Porta() const
{
    return FDevice->Porta();
}

void TDIDuPosPrinter::SetPorta(const QString& Valor)
{
    FDevice->SetPorta(Valor);
}

// ---------------------------------------------------------------------------------------------
// Ativação e porta

void TDIDuPosPrinter::SetAtivo(bool Valor)
{
    if (Valor)
        Ativar();
    else
        Desativar();
}

void TDIDuPosPrinter::LimparCapacidades()
{
    // -2 marks a capability as not yet read, and Capacidade reads it lazily on the first query. -1
    // is stored when the port type cannot be read at all.
    FTemGuilhotina = FTemCheque = FTemAutenticacao = FTemMICR = -2;
}

void TDIDuPosPrinter::Ativar()
{
    // Already active means nothing happens: no banner, no detection, no reconfiguration.
    if (FAtivo)
        return;
    const QString Agora =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz"));
    QStringList Banner = {
        QString(),
        Regua,
        QStringLiteral("ATIVAR - ") + Agora,
        QStringLiteral("  - Modelo.: ") + FDialeto->ModeloStr,
        QStringLiteral("  - TimeOut: %1 milissegundos").arg(FDevice->TimeOutMilissegundos()),
        QStringLiteral("  - Porta..: ") + Porta(),
        QStringLiteral("  - Tipo...: ") + NomeEnum(FDevice->DeviceType()).mid(2)};
    // Only serial ports add the line with the device parameters to the banner.
    if (FDevice->IsSerialPort())
        Banner.append(QStringLiteral("  - Params.: ") + FDevice->DeviceToString(false));
    Banner.append(Regua);
    GravarLog(Banner.join(QStringLiteral("\r\n")));

    // As bibliotecas dos fabricantes (portas "DLL") não existem nesta plataforma.
    if (FDevice->DeviceType() == TDIDuDeviceType::dtHook)
        throw EPosPrinterException(
            QStringLiteral("Porta: %1 usa biblioteca do fabricante, não disponível nesta versão")
                .arg(Porta()));

    // htUnknown is accepted as well as a POS printer. Only a port detected as some other kind of
    // device aborts activation.
    TDIDuUSBHardwareType Hardware = TDIDuUSBHardwareType::htPOSPrinter;
    int Protocolo = 0;
    FDevice->DetectarTipoEProtocoloDispositivoUSB(Hardware, Protocolo);
    if (Hardware != TDIDuUSBHardwareType::htPOSPrinter &&
        Hardware != TDIDuUSBHardwareType::htUnknown)
        throw EPosPrinterException(
            QStringLiteral("Porta: %1 não está conectada a uma Impressora").arg(Porta()));
    // A positive protocol value from USB detection is cast straight to a model value. It switches
    // the dialect before the device is opened.
    if (Protocolo > 0)
        SetModelo(static_cast<TDIDuPosPrinterModelo>(Protocolo));

    // The device opens before FAtivo is set, so a throwing open leaves the printer inactive.
    // Clearing FInicializada makes the next send prepend the dialect's initialize command.
    FDevice->Ativar();
    FAtivo = true;
    FDialeto->Configurar();
    FInicializada = false;
    LimparCapacidades();
}

void TDIDuPosPrinter::Desativar()
{
    // Inactive means nothing happens. Otherwise the banner is logged before the device closes.
    if (!FAtivo)
        return;
    const QString Agora =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz"));
    GravarLog(QStringList{QString(), Regua, QStringLiteral("DESATIVAR - ") + Agora, Regua}.join(
        QStringLiteral("\r\n")));
    FDevice->Desativar();
    FAtivo = false;
    // Clearing the flag and the capabilities means the next activation starts over: it initializes
    // again and reads the capabilities again when asked.
    FInicializada = false;
    LimparCapacidades();
}

void TDIDuPosPrinter::AbrirPorta()
{
    // Already open means nothing happens. Unlike FecharPorta, opening does not depend on
    // FControlePorta.
    if (FDevice->Ativo())
        return;
    GravarLog(QStringLiteral("Ativando a porta: ") + Porta());
    FDevice->Ativar();
}

void TDIDuPosPrinter::FecharPorta()
{
    // Without FControlePorta the port stays open between sends. With it, every EnviarStringDevice
    // closes the port again on its way out.
    if (!FControlePorta)
        return;
    GravarLog(QStringLiteral("Desativando a porta: ") + Porta());
    FDevice->Desativar();
    // Closing a non-serial port forgets the initialization, so the next send prepends the
    // initialize command again. A serial port keeps the flag.
    if (!FDevice->IsSerialPort())
        FInicializada = false;
}

// ---------------------------------------------------------------------------------------------
// Impressão

void TDIDuPosPrinter::ConferirBuffer()
{
    // Flushes only when a limit is set and exceeded. With FLinhasBuffer at 10, adding the 11th
    // line prints all 11. With 0 or a negative value, lines wait for an explicit print.
    if (FLinhasBuffer > 0 && FBuffer.Count() > FLinhasBuffer) {
        GravarLog(QStringLiteral("Esvaziando Buffer: %1 linhas").arg(FBuffer.Count()));
        Imprimir();
    }
}

QByteArray TDIDuPosPrinter::QuebrasDeLinha(const QByteArray& Texto) const
{
    // CR LF, CR sozinho e LF sozinho viram o pulo de linha do dialeto, numa só passada.
    const QByteArray& Pulo = FDialeto->Cmd.PuloDeLinha;
    // Works with a single lookahead byte. "A\r\nB\rC\nD" becomes A, B, C and D separated by three
    // copies of the dialect's line feed, not four.
    QByteArray Resultado;
    Resultado.reserve(Texto.size());
    for (qsizetype I = 0; I < Texto.size(); ++I) {
        const char C = Texto[I];
        if (C == '\r') {
            if (I + 1 < Texto.size() && Texto[I + 1] == '\n')
                ++I;
            Resultado += Pulo;
        } else if (C == '\n') {
            Resultado += Pulo;
        } else {
            Resultado += C;
        }
    }
    return Resultado;
}

void TDIDuPosPrinter::Imprimir(const QString& AString, bool PulaLinha, bool DecodificarTags,
                               bool CodificarPagina, int Copias)
{
    // Inactive without FControlePorta is an error. With it, the printer activates on demand. Every
    // failure path below clears the buffer, so queued lines do not leak into a later job.
    if (!FAtivo) {
        if (!FControlePorta) {
            FBuffer.Clear();
            throw EPosPrinterException(QStringLiteral("Não está Ativo"));
        }
        try {
            Ativar();
        } catch (...) {
            FBuffer.Clear();
            throw;
        }
    }

    if (FVerificarImpressora) {
        using enum TDIDuPosTipoStatus;
        TDIDuPosPrinterStatus Status;
        try {
            // A single status attempt is made here. A read that throws also clears the buffer
            // before the exception goes on.
            Status = LerStatusImpressora(1);
        } catch (...) {
            FBuffer.Clear();
            throw;
        }
        QString Problema;
        // The first matching condition names the error. A printer reporting both an open cover and
        // no paper is reported only as "com Tampa Aberta".
        if (Status.Contem(stTampaAberta))
            Problema = QStringLiteral("com Tampa Aberta");
        else if (Status.Contem(stSemPapel))
            Problema = QStringLiteral("Sem Papel");
        else if (Status.Contem(stOffLine))
            Problema = QStringLiteral("Desligada");
        else if (Status.Contem(stErro))
            Problema = QStringLiteral("em Erro");
        // Uma porta que aceita os bytes e não responde é a impressora desligada ou solta: o
        // trabalho não segue como se tivesse sido impresso.
        else if (Status.Contem(stErroLeitura))
            Problema = QStringLiteral("Sem Resposta");
        if (!Problema.isEmpty()) {
            FBuffer.Clear();
            throw EPosPrinterException(QStringLiteral("Impressora ") + Problema);
        }
    }

    // Buffered lines come first, joined by the dialect's line feed, and AString follows with no
    // separator. Lines A and B with AString C give "A", LF, "B", "C".
    const QString Texto =
        FBuffer.Linhas().join(QString::fromLatin1(FDialeto->Cmd.PuloDeLinha)) + AString;
    // The buffer is cleared before anything is sent. This re-enters ConferirBuffer with zero
    // lines.
    FBuffer.Clear();

    GravarLog(QStringLiteral("Imprimir, Copias:%1, DecodificarTags:%2, TraduzirTags:%3")
                  .arg(Copias)
                  .arg(SimNao(DecodificarTags), SimNao(TraduzirTags())),
              false, true);
    GravarLog(Texto, true);

    QByteArray Bytes =
        CodificarPagina ? CodificarPaginaDeCodigo(Texto, FPaginaDeCodigo) : TextoParaBytes(Texto);
    // Line breaks are normalized before the tags are decoded. Bytes produced by tag translation,
    // such as raster image data or cut commands, are therefore never altered by the rewrite.
    Bytes = QuebrasDeLinha(Bytes);
    if (PulaLinha)
        Bytes += FDialeto->Cmd.PuloDeLinha;
    if (DecodificarTags) {
        // The dialect sees the bytes just before and just after tag decoding, and may rewrite them
        // in place.
        FDialeto->AntesDecodificar(Bytes);
        Bytes = FTagProcessor.DecodificarTagsFormatacao(Bytes);
        FDialeto->DepoisDecodificar(Bytes);
    }
    // Every copy sends the same bytes. With Copias at 0 or less nothing is sent, although the
    // buffer has already been emptied.
    for (int I = 0; I < Copias; ++I)
        EnviarStringDevice(Bytes);
}

void TDIDuPosPrinter::ImprimirLinha(const QString& AString)
{
    Imprimir(AString, true, true, true, 1);
}

void TDIDuPosPrinter::ImprimirCmd(const QByteArray& AString)
{
    // Pending buffered text is printed first, so the command bytes keep their place after the
    // lines already queued.
    if (FBuffer.Count() > 0)
        Imprimir();
    EnviarStringDevice(AString);
}

void TDIDuPosPrinter::EnviarStringDevice(QByteArray AString)
{
    // An empty command returns before the port is opened. A dialect without a given command
    // therefore makes the call do nothing.
    if (AString.isEmpty())
        return;
    AbrirPorta();
    // Closes the port on every exit, including when the hook or the device throws.
    TAoSair Fechar([this] { FecharPorta(); });

    if (!FInicializada) {
        const QByteArray Inicializa = FDialeto->ComandoInicializa();
        // The flag is set without sending anything when the dialect has no initialize command, or
        // when AString already contains it, as with the translation of </zera>.
        FInicializada = Inicializa.isEmpty() || AString.contains(Inicializa);
        // A string equal to the dialect's Zera is sent without the prefix and leaves the flag
        // false. Zerar then calls Inicializar itself.
        if (!FInicializada && AString != FDialeto->Cmd.Zera) {
            GravarLog(QStringLiteral("EnviarStringDevice - Inicializando: ") +
                          QString::fromLatin1(Inicializa),
                      true);
            AString.prepend(Inicializa);
            FInicializada = true;
        }
    }

    bool Tratado = false;
    // A hook that sets Tratado takes over the delivery, and the device is not written to.
    if (OnEnviarStringDevice)
        OnEnviarStringDevice(AString, Tratado);
    if (Tratado) {
        GravarLog(QStringLiteral("OnEnviarStringDevice(") + QString::fromLatin1(AString) + u')',
                  true);
        return;
    }
    GravarLog(QStringLiteral("EnviarStringDevice(") + QString::fromLatin1(AString) + u')', true);
    FDevice->EnviaString(AString);
}

// ---------------------------------------------------------------------------------------------
// Comandos simples

void TDIDuPosPrinter::Zerar()
{
    GravarLog(QStringLiteral("Zerar"));
    ImprimirCmd(FDialeto->Cmd.Zera);
    FInicializada = false;
    // After Zera the font state returns to normal. Inicializar then sends the initialize command
    // and marks the printer as initialized.
    FFonteStatus = TDIDuPosFonte{TDIDuPosTipoFonte::ftNormal};
    Inicializar();
}

void TDIDuPosPrinter::Inicializar()
{
    GravarLog(QStringLiteral("Inicializar"));
    ImprimirCmd(FDialeto->ComandoInicializa());
    FInicializada = true;
}

void TDIDuPosPrinter::Reset()
{
    GravarLog(QStringLiteral("Reset"));
    ImprimirCmd(FDialeto->Cmd.Zera);
    FInicializada = false;
    // Reset differs from Zerar in two ways: it keeps font B if it was on, and it leaves
    // FInicializada false, so the next send prepends the initialize command.
    const bool FonteB = FFonteStatus.Contem(TDIDuPosTipoFonte::ftFonteB);
    FFonteStatus = TDIDuPosFonte{TDIDuPosTipoFonte::ftNormal};
    if (FonteB)
        FFonteStatus.Incluir(TDIDuPosTipoFonte::ftFonteB);
}

void TDIDuPosPrinter::PularLinhas(int NumLinhas)
{
    GravarLog(QStringLiteral("PularLinhas(%1)").arg(NumLinhas));
    // 0 means FLinhasEntreCupons, the same count used before a cut tag.
    if (NumLinhas == 0)
        NumLinhas = FLinhasEntreCupons;
    ImprimirCmd(FDialeto->ComandoPuloLinhas(NumLinhas));
}

void TDIDuPosPrinter::CortarPapel(bool Parcial)
{
    GravarLog(QStringLiteral("CortarPapel(%1)")
                  .arg(Parcial ? QStringLiteral("Parcial") : QStringLiteral("Total")));
    ImprimirCmd(Parcial ? FDialeto->Cmd.CorteParcial : FDialeto->Cmd.CorteTotal);
    // Blocks the caller for half a second after the cut has been sent. AbrirGaveta does the same
    // after the drawer command.
    QThread::msleep(500);
}

void TDIDuPosPrinter::AbrirGaveta(int NumGaveta)
{
    GravarLog(QStringLiteral("AbrirGaveta"));
    ImprimirCmd(FDialeto->ComandoGaveta(NumGaveta));
    QThread::msleep(500);
}

// ---------------------------------------------------------------------------------------------
// Status, identificação e capacidades

bool TDIDuPosPrinter::PodeLerDaPorta() const
{
    const TDIDuDeviceType Tipo = FDevice->DeviceType();
    // Files, parallel ports and raw printer queues are treated as write-only. Status reads on them
    // report stApenasEscrita, and info reads throw.
    return Tipo != TDIDuDeviceType::dtFile && Tipo != TDIDuDeviceType::dtParallel &&
           Tipo != TDIDuDeviceType::dtRawPrinter;
}

std::function<void()> TDIDuPosPrinter::RestauracaoDaPorta()
{
    // Só fecha o que esta leitura abriu: uma leitura dentro de outra não derruba a porta.
    const bool EstavaAtivo = FAtivo;
    const bool PortaAberta = FDevice->Ativo();
    // The state is captured before the read. When the lambda runs, it deactivates only if the
    // printer was inactive and closes the port only if it was closed before and is still open.
    return [this, EstavaAtivo, PortaAberta] {
        if (!EstavaAtivo)
            Desativar();
        if (!PortaAberta && FDevice->Ativo())
            FecharPorta();
    };
}

TDIDuPosPrinterStatus TDIDuPosPrinter::LerStatusImpressora(int Tentativas)
{
    using enum TDIDuPosTipoStatus;
    // At least one attempt is made. 0 or a negative value becomes 1.
    Tentativas = std::max(Tentativas, 1);
    GravarLog(QStringLiteral("LerStatusImpressora( %1 )").arg(Tentativas));
    if (!PodeLerDaPorta())
        return TDIDuPosPrinterStatus{stApenasEscrita};

    TDIDuPosPrinterStatus Status;
    {
        // Scoped inside this block, so activation and the port are restored before the result is
        // logged.
        TAoSair Restaurar(RestauracaoDaPorta());
        Ativar();
        AbrirPorta();
        // Each attempt starts from an empty status. With 3 attempts where the first two fail to
        // read, the third status is returned. If all three fail, the last status is returned with
        // stErroLeitura in it.
        for (int Tentativa = 0; Tentativa < Tentativas; ++Tentativa) {
            Status = TDIDuPosPrinterStatus();
            FDialeto->LerStatus(Status);
            if (!Status.Contem(stErroLeitura))
                break;
        }
        // Toggles the drawer bit for drawers whose sensor reports open as closed.
        if (FConfigGaveta.SinalInvertido)
            Status.Alternar(stGavetaAberta);
    }
    GravarLog(QStringLiteral("  ") + NomesStatus(Status));
    return Status;
}

QString TDIDuPosPrinter::LerInfoImpressora()
{
    GravarLog(QStringLiteral("LerInfoImpressora"));
    if (!PodeLerDaPorta())
        throw EPosPrinterException(
            QStringLiteral("Leitura de Informações não disponível na porta: ") +
            NomeEnum(FDevice->DeviceType()));
    // The port is restored even when the dialect's LerInfo throws.
    TAoSair Restaurar(RestauracaoDaPorta());
    Ativar();
    AbrirPorta();
    const QString Info = FDialeto->LerInfo();
    if (!Info.isEmpty())
        GravarLog(Info);
    return Info;
}

void TDIDuPosPrinter::LerCapacidades()
{
    if (!PodeLerDaPorta()) {
        // Every capability becomes -1 at once, with no read attempted.
        FTemGuilhotina = FTemCheque = FTemAutenticacao = FTemMICR = -1;
        return;
    }
    // Expects "Nome=valor" lines. "Guilhotina=1" gives 1. A missing line or text that is not a
    // number gives 0.
    const QStringList Linhas = LerInfoImpressora().split(u'\n');
    const auto Valor = [&Linhas](const QString& Nome) {
        const QString Prefixo = Nome + u'=';
        for (const QString& Linha : Linhas) {
            if (Linha.startsWith(Prefixo))
                return Linha.mid(Prefixo.size()).trimmed().toInt();
        }
        return 0;
    };
    FTemGuilhotina = Valor(QStringLiteral("Guilhotina"));
    FTemCheque = Valor(QStringLiteral("Cheque"));
    FTemAutenticacao = Valor(QStringLiteral("Autenticacao"));
    FTemMICR = Valor(QStringLiteral(" MICR"));
}

int TDIDuPosPrinter::Capacidade(const int& Campo)
{
    // Campo is a reference to the member, so the value filled in by LerCapacidades is the one
    // returned. An unreadable port turns -2 into -1, and later queries return -1 without reading
    // again.
    if (Campo == -2)
        LerCapacidades();
    return Campo;
}

int TDIDuPosPrinter::TemGuilhotina()
{
    return Capacidade(FTemGuilhotina);
}

int TDIDuPosPrinter::TemCheque()
{
    return Capacidade(FTemCheque);
}

int TDIDuPosPrinter::TemAutenticacao()
{
    return Capacidade(FTemAutenticacao);
}

int TDIDuPosPrinter::TemMICR()
{
    return Capacidade(FTemMICR);
}

QByteArray TDIDuPosPrinter::TxRx(const QByteArray& ACmd, int BytesToRead, int ATimeOut,
                                 bool WaitForTerminator)
{
    // Discards stale input, so that only the reply to ACmd is read.
    FDevice->Limpar();
    GravarLog(QStringLiteral("TX -> ") + QString::fromLatin1(ACmd), true);
    // With ATimeOut at 0 the device timeout is used. On TCP any value below 1500 is raised to
    // 1500, so the default 300 becomes 1500 while 2000 is kept.
    int TimeOut = ATimeOut > 0 ? ATimeOut : FDevice->TimeOutMilissegundos();
    if (FDevice->IsTCPPort() && TimeOut < 1500)
        TimeOut = 1500;
    const int TimeOutAnterior = FDevice->TimeOutMilissegundos();
    const int IntervaloAnterior = FDevice->SendBytesInterval();
    QByteArray Resposta;
    {
        // The device timeout and send interval go back to their previous values even if the send
        // or the read throws.
        TAoSair Restaurar([this, TimeOutAnterior, IntervaloAnterior] {
            FDevice->SetTimeOutMilissegundos(TimeOutAnterior);
            FDevice->SetSendBytesInterval(IntervaloAnterior);
        });
        FDevice->SetTimeOutMilissegundos(TimeOut);
        FDevice->SetSendBytesInterval(0);
        // An empty ACmd skips the send and only reads. After a send, a 10 ms pause comes before
        // the read starts.
        if (!ACmd.isEmpty()) {
            FDevice->EnviaString(ACmd);
            QThread::msleep(10);
        }
        // With WaitForTerminator, BytesToRead is reinterpreted as the terminator byte and the byte
        // count passed is 0. Otherwise it is the number of bytes to read.
        if (WaitForTerminator)
            Resposta = FDevice->LeString(TimeOut, 0, QByteArray(1, char(BytesToRead)));
        else
            Resposta = FDevice->LeString(TimeOut, BytesToRead);
    }
    GravarLog(QStringLiteral("RX <- ") + QString::fromLatin1(Resposta), true);
    return Resposta;
}

// ---------------------------------------------------------------------------------------------
// Colunas e alturas

int TDIDuPosPrinter::ColunasFonteCondensada() const
{
    // The result is truncated. 48 normal columns at a ratio of 0.75 give 64, and the expanded
    // ratio of 2.0 gives 24. The text dialect's ratios of 1.0 keep 48.
    return int(FColunasFonteNormal / FDialeto->RazaoColunaFonte.Condensada);
}

int TDIDuPosPrinter::ColunasFonteExpandida() const
{
    return int(FColunasFonteNormal / FDialeto->RazaoColunaFonte.Expandida);
}

int TDIDuPosPrinter::Colunas() const
{
    // Condensed wins when condensed and expanded are both on.
    if (FFonteStatus.Contem(TDIDuPosTipoFonte::ftCondensado))
        return ColunasFonteCondensada();
    if (FFonteStatus.Contem(TDIDuPosTipoFonte::ftExpandido))
        return ColunasFonteExpandida();
    return FColunasFonteNormal;
}

int TDIDuPosPrinter::CalcularAlturaTexto(int ALinhas) const
{
    // Spacing 0 counts as 60, and every line adds 2. Three lines at spacing 30 give 96; at spacing
    // 0 they give 186.
    return ALinhas * ((FEspacoEntreLinhas == 0 ? 60 : FEspacoEntreLinhas) + 2);
}

int TDIDuPosPrinter::CalcularLinhasAltura(int AAltura) const
{
    // Rounds to the nearest integer, and the 0-to-60 substitution is not applied here. Height 100
    // at spacing 30 gives 100/32, about 3.125, which rounds to 3.
    return int(std::lrint(double(AAltura) / (FEspacoEntreLinhas + 2)));
}

int TDIDuPosPrinter::CalcularAlturaQRCodeAlfaNumM(const QString& QRCodeData) const
{
    static const int Limites[] = {20,  38,  61,  90,  122, 154, 178, 221,
                                  262, 311, 366, 419, 483, 528, 600};
    const auto Tamanho = QRCodeData.size();
    // Takes the first limit above the text length. 50 characters stop at index 2, giving 29
    // modules and a height of (29+10)*8 = 312. A length of 600 or more throws.
    for (int Versao = 0; Versao < 15; ++Versao) {
        if (Tamanho < Limites[Versao]) {
            const int Modulos = 21 + 4 * Versao;
            return (Modulos + 10) * 8;
        }
    }
    throw EPosPrinterException(QStringLiteral("QRCode muito grande"));
}

QString TDIDuPosPrinter::ConfigurarRegiaoModoPagina(int AEsquerda, int ATopo, int AAltura,
                                                    int ALargura, TDIDuPosDirecao ADirecao) const
{
    const auto Tag = [](const QString& Nome, int Valor) {
        // Builds one block tag per value. Tag("mp_topo", 10) gives "<mp_topo>10</mp_topo>".
        return u'<' + Nome + u'>' + QString::number(Valor) + QStringLiteral("</") + Nome + u'>';
    };
    // Sets every region value from the arguments and the current line spacing, then ends with the
    // tag that sends the configuration.
    return Tag(QStringLiteral("mp_direcao"), int(ADirecao)) +
           Tag(QStringLiteral("mp_esquerda"), AEsquerda) + Tag(QStringLiteral("mp_topo"), ATopo) +
           Tag(QStringLiteral("mp_altura"), AAltura) + Tag(QStringLiteral("mp_largura"), ALargura) +
           Tag(QStringLiteral("mp_espaco"), FEspacoEntreLinhas) +
           QStringLiteral("</mp_configurar>");
}

// ---------------------------------------------------------------------------------------------
// Imagens e logotipo

void TDIDuPosPrinter::ImprimirImagemStream(const QByteArray& ABMPStream)
{
    GravarLog(QStringLiteral("ImprimirImagemStream( %1 bytes )").arg(ABMPStream.size()));
    ImprimirCmd(FDialeto->ComandoImprimirImagemStream(ABMPStream));
}

void TDIDuPosPrinter::ImprimirImagemArquivo(const QString& ArquivoBMP)
{
    // An invalid file is only logged. Nothing is sent and no exception is raised.
    if (!ValidaLogoBmp(ArquivoBMP)) {
        GravarLog(QStringLiteral("ImprimirImagemArquivo( %1 ) é inválido").arg(ArquivoBMP));
        return;
    }
    GravarLog(QStringLiteral("ImprimirImagemArquivo( %1 )").arg(ArquivoBMP));
    ImprimirCmd(FDialeto->ComandoImprimirImagemArquivo(ArquivoBMP.trimmed()));
}

void TDIDuPosPrinter::ImprimirImagemRasterStr(const QByteArray& ARasterStr, int AWidth, int AHeight)
{
    GravarLog(QStringLiteral("ImprimirImagemRasterStr( %1 bytes, %2, %3 )")
                  .arg(ARasterStr.size())
                  .arg(AWidth)
                  .arg(AHeight));
    ImprimirCmd(FDialeto->ComandoImprimirImagemRasterStr(ARasterStr, AWidth, AHeight));
}

bool TDIDuPosPrinter::ValidaLogoBmp(const QString& APathLogo) const
{
    QFile Arquivo(APathLogo.trimmed());
    if (APathLogo.trimmed().isEmpty() || !Arquivo.open(QIODevice::ReadOnly))
        return false;
    // Only the first 64 bytes of the file are inspected. An empty path or a file that fails to
    // open counts as invalid.
    return TDIDuPosPrinterClass::EhBMPMonocromatico(Arquivo.read(64));
}

void TDIDuPosPrinter::ImprimirLogo(int AKC1, int AKC2, int AFatorX, int AFatorY)
{
    GravarLog(QStringLiteral("ImprimirLogo( %1, %2, %3, %4 )")
                  .arg(AKC1)
                  .arg(AKC2)
                  .arg(AFatorX)
                  .arg(AFatorY));
    // A negative argument keeps the stored setting. Other values are cut to 8 bits, so 300 becomes
    // 44.
    if (AKC1 >= 0)
        FConfigLogo.KeyCode1 = std::uint8_t(AKC1);
    if (AKC2 >= 0)
        FConfigLogo.KeyCode2 = std::uint8_t(AKC2);
    if (AFatorX >= 0)
        FConfigLogo.FatorX = std::uint8_t(AFatorX);
    if (AFatorY >= 0)
        FConfigLogo.FatorY = std::uint8_t(AFatorY);
    ImprimirCmd(FDialeto->ComandoLogo());
}

void TDIDuPosPrinter::GravarLogoStream(const QByteArray& ABMPStream, int AKC1, int AKC2)
{
    GravarLog(QStringLiteral("GravarLogoStream( %1 bytes, %2, %3 )")
                  .arg(ABMPStream.size())
                  .arg(AKC1)
                  .arg(AKC2));
    // Key codes are stored before the dialect builds the command, so the command uses the new
    // codes.
    if (AKC1 >= 0)
        FConfigLogo.KeyCode1 = std::uint8_t(AKC1);
    if (AKC2 >= 0)
        FConfigLogo.KeyCode2 = std::uint8_t(AKC2);
    ImprimirCmd(FDialeto->ComandoGravarLogoStream(ABMPStream));
}

void TDIDuPosPrinter::GravarLogoArquivo(const QString& ArquivoBMP, int AKC1, int AKC2)
{
    GravarLog(
        QStringLiteral("GravarLogoArquivo( %1, %2, %3 )").arg(ArquivoBMP).arg(AKC1).arg(AKC2));
    if (AKC1 >= 0)
        FConfigLogo.KeyCode1 = std::uint8_t(AKC1);
    if (AKC2 >= 0)
        FConfigLogo.KeyCode2 = std::uint8_t(AKC2);
    ImprimirCmd(FDialeto->ComandoGravarLogoArquivo(ArquivoBMP));
}

void TDIDuPosPrinter::ApagarLogo(int AKC1, int AKC2)
{
    GravarLog(QStringLiteral("ApagarLogo( %1, %2 )").arg(AKC1).arg(AKC2));
    if (AKC1 >= 0)
        FConfigLogo.KeyCode1 = std::uint8_t(AKC1);
    if (AKC2 >= 0)
        FConfigLogo.KeyCode2 = std::uint8_t(AKC2);
    ImprimirCmd(FDialeto->ComandoApagarLogo());
}

// ---------------------------------------------------------------------------------------------
// Log

void TDIDuPosPrinter::GravarLog(const QString& AString, bool Traduz, bool AdicionaTempo)
{
    // Returns before any formatting when there is no handler, no log file and debug output is off.
    if (!OnGravarLog && FArqLOG.isEmpty() && !lcDispositivos().isDebugEnabled())
        return;
    // With Traduz, the text goes through the device's log translation as bytes, for strings that
    // carry raw printer commands.
    QString Linha = Traduz ? TDIDuDevice::TraduzirLog(TextoParaBytes(AString)) : AString;
    qCDebug(lcDispositivos).noquote() << Linha;
    bool Tratado = false;
    // A handler that sets Tratado keeps the line out of the log file. Debug output has already
    // happened.
    if (OnGravarLog)
        OnGravarLog(Linha, Tratado);
    if (Tratado || FArqLOG.isEmpty())
        return;
    // With AdicionaTempo, the line gets a " - " prefix and is written by AnexarAoLog instead of
    // being appended directly.
    if (AdicionaTempo) {
        AnexarAoLog(FArqLOG, (QStringLiteral(" - ") + Linha).toUtf8());
        return;
    }
    // The file is opened for each line. A failure to open it is ignored silently.
    QFile Arquivo(FArqLOG);
    if (Arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        Arquivo.write((Linha + QStringLiteral("\r\n")).toUtf8());
}

// ---------------------------------------------------------------------------------------------
// Tags

void TDIDuPosPrinter::RetornarTags(QStringList& AStringList, bool IncluiAjuda) const
{
    FTagProcessor.RetornarTags(AStringList, IncluiAjuda);
}

void TDIDuPosPrinter::ImprimirTags()
{
    GravarLog(QStringLiteral("ImprimirTags"));
    QStringList Linhas;
    RetornarTags(Linhas, true);
    // </zera> and <c> reset the printer and switch to condensed before the listing. </corte_total>
    // cuts after it.
    Linhas.prepend(QStringLiteral("</zera><c><ignorar_tags>"));
    Linhas.append(QStringLiteral("</ignorar_tags>"));
    Linhas.append(QStringLiteral("</corte_total>"));
    // Definir may already flush the buffer through ConferirBuffer when the listing is longer than
    // FLinhasBuffer.
    FBuffer.Definir(Linhas);
    Imprimir();
}

QByteArray TDIDuPosPrinter::AjustarCodBarras(const QByteArray& ABarCode, const QString& ABarCodeTag)
{
    const QString Tag = ABarCodeTag.toLower();
    // Digits are filtered first for the numeric symbologies. "12-34" becomes "1234", so <upca>
    // gives "00000001234".
    const QByteArray Digitos = Filtrar(ABarCode, Digito);
    QByteArray Resultado;
    if (Tag == u"<upca>")
        Resultado = ZerosAEsquerda(Digitos, 11);
    else if (Tag == u"<ean13>")
        Resultado = ZerosAEsquerda(Digitos, 12);
    else if (Tag == u"<ean8>")
        Resultado = ZerosAEsquerda(Digitos, 7);
    else if (Tag == u"<upce>" || Tag == u"<code128c>" || Tag == u"<std>" || Tag == u"<code11>" ||
             Tag == u"<msi>")
        Resultado = Digitos;
    else if (Tag == u"<inter>")
        Resultado = Digitos.size() % 2 != 0 ? '0' + Digitos : Digitos;
    else if (Tag == u"<code39>")
        Resultado = Filtrar(ABarCode, [](char C) {
            // Lowercase letters are dropped, not converted to uppercase: "abc-12" becomes "-12".
            return Digito(C) || (C >= 'A' && C <= 'Z') || QByteArrayView(" $%*+-./").contains(C);
        });
    else if (Tag == u"<code93>")
        Resultado = Filtrar(ABarCode, [](char C) { return static_cast<unsigned char>(C) < 128; });
    else if (Tag == u"<codabar>")
        Resultado = Filtrar(ABarCode, [](char C) {
            return Digito(C) || (C >= 'A' && C <= 'D') || (C >= 'a' && C <= 'd') ||
                   QByteArrayView("$+-./:").contains(C);
        });
    else
        Resultado = ABarCode;
    // Every result is capped at 255 bytes.
    return Resultado.left(255);
}

void TDIDuPosPrinter::AtualizarEstadoTag(const QString& ATag)
{
    using enum TDIDuPosTipoFonte;
    static const QList<QPair<QString, TDIDuPosTipoFonte>> Fontes = {
        {"e", ftExpandido},  {"a", ftAlturaDupla}, {"n", ftNegrito},   {"s", ftSublinhado},
        {"c", ftCondensado}, {"i", ftItalico},     {"in", ftInvertido}};
    // Mirrors the font tags in FFonteStatus, so that Colunas and the line and alignment tags use
    // the width of the active font.
    for (const auto& [Nome, Fonte] : Fontes) {
        if (ATag == u'<' + Nome + u'>')
            FFonteStatus.Incluir(Fonte);
        else if (ATag == QStringLiteral("</") + Nome + u'>')
            FFonteStatus.Excluir(Fonte);
    }
    // Font B is read before any change, so </zera> and </reset> can restore it after resetting the
    // font state.
    const bool FonteB = FFonteStatus.Contem(ftFonteB);
    if (ATag == u"</fa>") {
        FFonteStatus.Excluir(ftFonteB);
    } else if (ATag == u"</fb>") {
        FFonteStatus.Incluir(ftFonteB);
    } else if (ATag == u"</ae>") {
        FAlinhamento = TDIDuPosTipoAlinhamento::alEsquerda;
    } else if (ATag == u"</ad>") {
        FAlinhamento = TDIDuPosTipoAlinhamento::alDireita;
    } else if (ATag == u"</ce>") {
        FAlinhamento = TDIDuPosTipoAlinhamento::alCentro;
    } else if (ATag == u"<mp>") {
        FModoPagina = true;
    } else if (ATag == u"</mp>") {
        FModoPagina = false;
    } else if (ATag == u"</fn>") {
        FFonteStatus = TDIDuPosFonte{ftNormal};
    } else if (ATag == u"</zera>" || ATag == u"</reset>") {
        // </zera> counts as initialized because its translation includes the initialize command.
        // </reset> leaves the flag false.
        FInicializada = ATag == u"</zera>";
        FFonteStatus = TDIDuPosFonte{ftNormal};
        if (FonteB)
            FFonteStatus.Incluir(ftFonteB);
    }
}

bool TDIDuPosPrinter::TraduzirTagSimples(const QString& ATag, QByteArray& Resultado)
{
    using enum TDIDuPosTipoFonte;
    // Returns false for an unknown tag and leaves Resultado as TraduzirTag cleared it.
    TDIDuPosPrinterClass& D = *FDialeto;
    const TDIDuPosComandos& Cmd = D.Cmd;
    static const QList<QPair<QString, TDIDuPosTipoFonte>> Fontes = {
        {"e", ftExpandido},  {"a", ftAlturaDupla}, {"n", ftNegrito},   {"s", ftSublinhado},
        {"c", ftCondensado}, {"i", ftItalico},     {"in", ftInvertido}};
    for (const auto& [Nome, Fonte] : Fontes) {
        if (ATag == u'<' + Nome + u'>' || ATag == QStringLiteral("</") + Nome + u'>') {
            // Opening and closing forms share one entry. Ligar is true unless the tag starts with
            // "</".
            Resultado = D.ComandoFonte(Fonte, !ATag.startsWith(QStringLiteral("</")));
            return true;
        }
    }
    // Feeds FLinhasEntreCupons lines before cutting. The cut itself is added only when FCortaPapel
    // is set.
    const auto Corte = [&](bool Parcial) {
        Resultado = D.ComandoPuloLinhas(FLinhasEntreCupons);
        if (FCortaPapel)
            Resultado += Parcial ? Cmd.CorteParcial : Cmd.CorteTotal;
    };
    if (ATag == u"</fa>")
        Resultado = D.ComandoFonte(ftFonteB, false);
    else if (ATag == u"</fb>")
        Resultado = D.ComandoFonte(ftFonteB, true);
    else if (ATag == u"</ae>")
        Resultado = Cmd.AlinhadoEsquerda;
    else if (ATag == u"</ad>")
        Resultado = Cmd.AlinhadoDireita;
    else if (ATag == u"</ce>")
        Resultado = Cmd.AlinhadoCentro;
    else if (ATag == u"</fn>")
        Resultado = Cmd.FonteNormal;
    else if (ATag == u"</zera>")
        Resultado = Cmd.Zera + D.ComandoInicializa();
    else if (ATag == u"</reset>")
        Resultado = Cmd.Zera;
    else if (ATag == u"</linha_simples>")
        Resultado = QByteArray(Colunas(), '-');
    else if (ATag == u"</linha_dupla>")
        Resultado = QByteArray(Colunas(), '=');
    else if (ATag == u"</pular_linhas>")
        Resultado = D.ComandoPuloLinhas(FLinhasEntreCupons);
    else if (ATag == u"</corte_parcial>" ||
             (ATag == u"</corte>" && FTipoCorte == TDIDuPosTipoCorte::ctParcial))
        Corte(true);
    else if (ATag == u"</corte_total>" ||
             (ATag == u"</corte>" && FTipoCorte == TDIDuPosTipoCorte::ctTotal))
        Corte(false);
    else if (ATag == u"</abre_gaveta>")
        Resultado = D.ComandoGaveta(1);
    else if (ATag == u"</beep>")
        Resultado = Cmd.Beep;
    else if (ATag == u"</logo>")
        Resultado = FConfigLogo.IgnorarLogo ? QByteArray() : D.ComandoLogo();
    else if (ATag == u"</lf>")
        Resultado = D.ComandoPuloLinhas(1);
    else if (ATag == u"</cr>")
        Resultado = QByteArray(1, '\r');
    else if (ATag == u"<mp>")
        Resultado = Cmd.LigaModoPagina;
    else if (ATag == u"</mp>")
        Resultado = Cmd.ImprimePagina + Cmd.DesligaModoPagina;
    else if (ATag == u"</mp_imprimir>")
        Resultado = Cmd.ImprimePagina;
    else if (ATag == u"</mp_configurar>")
        Resultado = D.ComandoConfiguraModoPagina();
    else
        return false;
    return true;
}

void TDIDuPosPrinter::TraduzirTag(const QString& ATag, QByteArray& TagTraduzida)
{
    // An unsupported or unknown tag yields no bytes.
    TagTraduzida.clear();
    // Unsupported tags return before the state update and the log, so they change nothing at all.
    if (FDialeto->TagsNaoSuportadas.contains(ATag))
        return;
    // The dialect gets the first chance. The generic translation is used only when the dialect
    // declines.
    if (!FDialeto->TraduzirTag(ATag, TagTraduzida))
        TraduzirTagSimples(ATag, TagTraduzida);
    // State is updated after the bytes are produced, whichever side translated the tag.
    AtualizarEstadoTag(ATag);
    GravarLog(QStringLiteral("TraduzirTag(%1) -> ").arg(ATag) + QString::fromLatin1(TagTraduzida),
              true, true);
}

void TDIDuPosPrinter::TraduzirTagBloco(const QString& ATag, const QByteArray& ConteudoBloco,
                                       QByteArray& BlocoTraduzido)
{
    // By default the content passes through unchanged, which is what an unknown block tag
    // produces.
    BlocoTraduzido = ConteudoBloco;
    if (FDialeto->TagsNaoSuportadas.contains(ATag))
        return;
    if (FDialeto->TraduzirTagBloco(ATag, ConteudoBloco, BlocoTraduzido))
        return;

    TDIDuPosPrinterClass& D = *FDialeto;
    const int Largura = Colunas();
    const auto Cortado = [&] { return ConteudoBloco.left(Largura); };
    if (ATag == u"<ae>") {
        // Content is cut to the width, then padded. With 10 columns, "abcdefghijkl" gives
        // "abcdefghij", and "abc" gives "abc" followed by 7 spaces.
        BlocoTraduzido = Cortado().leftJustified(Largura, ' ');
    } else if (ATag == u"<ad>") {
        BlocoTraduzido = Cortado().rightJustified(Largura, ' ');
    } else if (ATag == u"<ce>") {
        const QByteArray Texto = Cortado();
        // With 48 columns and 10 characters, 19 spaces go before the text and 19 after, to fill
        // the line.
        const auto Esquerda = (Largura - Texto.size()) / 2;
        BlocoTraduzido = (QByteArray(Esquerda, ' ') + Texto).leftJustified(Largura, ' ');
    } else if (ATag == u"<abre_gaveta>") {
        BlocoTraduzido = D.ComandoGaveta(Numero(ConteudoBloco, 1));
    } else if (ATag == u"<qrcode_tipo>") {
        // Configuration blocks update a setting and consume their content. A non-numeric value
        // keeps the current setting.
        FConfigQRCode.SetTipo(Numero(ConteudoBloco, FConfigQRCode.Tipo()));
        BlocoTraduzido.clear();
    } else if (ATag == u"<qrcode_largura>") {
        FConfigQRCode.SetLarguraModulo(Numero(ConteudoBloco, FConfigQRCode.LarguraModulo()));
        BlocoTraduzido.clear();
    } else if (ATag == u"<qrcode_error>") {
        FConfigQRCode.SetErrorLevel(Numero(ConteudoBloco, FConfigQRCode.ErrorLevel()));
        BlocoTraduzido.clear();
    } else if (ATag == u"<qrcode>") {
        BlocoTraduzido = D.ComandoQrCode(ConteudoBloco);
    } else if (ATag == u"<bmp>") {
        BlocoTraduzido = ComandoImprimirImagemTag(ConteudoBloco);
    } else if (ATag == u"<mp_direcao>") {
        FConfigModoPagina.Direcao =
            static_cast<TDIDuPosDirecao>(qBound(0, Numero(ConteudoBloco, 0), 3));
        BlocoTraduzido.clear();
    } else if (ATag == u"<mp_esquerda>") {
        FConfigModoPagina.Esquerda = Numero(ConteudoBloco, FConfigModoPagina.Esquerda);
        BlocoTraduzido.clear();
    } else if (ATag == u"<mp_topo>") {
        FConfigModoPagina.Topo = Numero(ConteudoBloco, FConfigModoPagina.Topo);
        BlocoTraduzido.clear();
    } else if (ATag == u"<mp_altura>") {
        FConfigModoPagina.Altura = Numero(ConteudoBloco, FConfigModoPagina.Altura);
        BlocoTraduzido.clear();
    } else if (ATag == u"<mp_largura>") {
        FConfigModoPagina.Largura = Numero(ConteudoBloco, FConfigModoPagina.Largura);
        BlocoTraduzido.clear();
    } else if (ATag == u"<mp_espaco>") {
        FConfigModoPagina.EspacoEntreLinhas =
            std::uint8_t(Numero(ConteudoBloco, FConfigModoPagina.EspacoEntreLinhas));
        BlocoTraduzido.clear();
    } else if (ATag == u"<mp_pos>") {
        BlocoTraduzido = ComandoPosicaoModoPaginaTag(ConteudoBloco);
    } else if (ATag == u"<barra_mostrar>") {
        FConfigBarras.MostrarCodigo = Logico(ConteudoBloco, FConfigBarras.MostrarCodigo);
        BlocoTraduzido.clear();
    } else if (ATag == u"<barra_largura>") {
        FConfigBarras.LarguraLinha = Numero(ConteudoBloco, FConfigBarras.LarguraLinha);
        BlocoTraduzido.clear();
    } else if (ATag == u"<barra_altura>") {
        FConfigBarras.Altura = Numero(ConteudoBloco, FConfigBarras.Altura);
        BlocoTraduzido.clear();
    } else if (ATag == u"<logo_imprimir>") {
        // Stored inverted. Content "0" sets IgnorarLogo, while unreadable content keeps the
        // current choice.
        FConfigLogo.IgnorarLogo = !Logico(ConteudoBloco, !FConfigLogo.IgnorarLogo);
        BlocoTraduzido.clear();
    } else if (ATag == u"<logo_kc1>") {
        // Cut to 8 bits, as in ImprimirLogo.
        FConfigLogo.KeyCode1 = std::uint8_t(Numero(ConteudoBloco, FConfigLogo.KeyCode1));
        BlocoTraduzido.clear();
    } else if (ATag == u"<logo_kc2>") {
        FConfigLogo.KeyCode2 = std::uint8_t(Numero(ConteudoBloco, FConfigLogo.KeyCode2));
        BlocoTraduzido.clear();
    } else if (ATag == u"<logo_fatorx>") {
        FConfigLogo.FatorX = std::uint8_t(Numero(ConteudoBloco, FConfigLogo.FatorX));
        BlocoTraduzido.clear();
    } else if (ATag == u"<logo_fatory>") {
        FConfigLogo.FatorY = std::uint8_t(Numero(ConteudoBloco, FConfigLogo.FatorY));
        BlocoTraduzido.clear();
    } else {
        static const QStringList CodigosDeBarras = {
            "<ean8>",     "<ean13>",    "<std>",      "<inter>", "<code11>",  "<code39>",
            "<code93>",   "<code128>",  "<upca>",     "<upce>",  "<codabar>", "<msi>",
            "<code128a>", "<code128b>", "<code128c>", "<qrcode>"};
        // Compared in lowercase, so "<EAN13>" is accepted. The data is adjusted by
        // AjustarCodBarras before the dialect encodes it.
        if (CodigosDeBarras.contains(ATag.toLower()))
            BlocoTraduzido = D.ComandoCodBarras(ATag, AjustarCodBarras(ConteudoBloco, ATag));
    }
    GravarLog(QStringLiteral("TraduzirTagBloco(%1, ").arg(ATag) +
                  QString::fromLatin1(ConteudoBloco) + QStringLiteral(") -> ") +
                  QString::fromLatin1(BlocoTraduzido),
              true, true);
}

void TDIDuPosPrinter::AdicionarBlocoResposta(const QByteArray& ConteudoBloco)
{
    FDialeto->AdicionarBlocoResposta(ConteudoBloco);
}

QByteArray TDIDuPosPrinter::ComandoImprimirImagemTag(const QByteArray& Conteudo)
{
    // Empty or blank content produces no bytes.
    const QByteArray Texto = Conteudo.trimmed();
    if (Texto.isEmpty())
        return {};
    const QByteArray Inicio = Texto.left(10);
    // Treated as 0/1 art when its first 10 bytes, or the whole text if shorter, are all '0' or
    // '1'.
    if (Filtrar(Inicio, [](char C) { return C == '0' || C == '1'; }).size() == Inicio.size()) {
        // Arte ASCII: uma linha por fileira de pontos, "1" preto.
        QList<QByteArray> Linhas;
        for (const QByteArray& Linha : Texto.split('\n')) {
            const QByteArray Limpa = Linha.trimmed();
            if (!Limpa.isEmpty())
                Linhas.append(Limpa);
        }
        // The width comes from the second line when there is more than one line. Shorter lines
        // leave the rest of their row blank, and longer lines are cut.
        const int Largura = int(Linhas.size() > 1 ? Linhas[1].size() : Linhas[0].size());
        const int Altura = int(Linhas.size());
        const int BytesLinha = (Largura + 7) / 8;
        QByteArray Raster(qsizetype(BytesLinha) * Altura, '\0');
        for (int Y = 0; Y < Altura; ++Y) {
            for (int X = 0; X < Largura && X < Linhas[Y].size(); ++X) {
                if (Linhas[Y][X] == '1')
                    Raster[Y * BytesLinha + X / 8] =
                        char(Raster[Y * BytesLinha + X / 8] | (0x80 >> (X % 8)));
            }
        }
        if (Raster.isEmpty() || Largura <= 0 || Altura <= 0)
            return {};
        return FDialeto->ComandoImprimirImagemRasterStr(Raster, Largura, Altura);
    }
    // Text that passes the Base64 shape test is decoded as an image stream. Anything else is taken
    // as a file path in the configured code page.
    if (EhBase64(Texto))
        return FDialeto->ComandoImprimirImagemStream(DecodificarBase64(Texto));
    return FDialeto->ComandoImprimirImagemArquivo(
        DecodificarPaginaDeCodigo(Texto, FPaginaDeCodigo));
}

QByteArray TDIDuPosPrinter::ComandoPosicaoModoPaginaTag(const QByteArray& Conteudo)
{
    // "10,20" gives (10, 20). "15" gives (15, 0). Either side that is not a number becomes 0.
    const qsizetype Virgula = Conteudo.indexOf(',');
    QPoint Ponto;
    if (Virgula < 0) {
        Ponto.setX(Numero(Conteudo, 0));
    } else {
        Ponto.setX(Numero(Conteudo.left(Virgula), 0));
        Ponto.setY(Numero(Conteudo.mid(Virgula + 1), 0));
    }
    return FDialeto->ComandoPosicionaModoPagina(Ponto);
}

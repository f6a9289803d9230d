// Impressora de cupom: texto com tags, buffer de linhas, status e identificação.
#pragma once

#include "devices/impressora/TDIDuPosPrinterClass.h"
#include "devices/impressora/TDIDuPosPrinterTipos.h"
#include "devices/impressora/TDIDuTagProcessor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDIDuDevice;
class TDIDuPosPrinter;

/// Linhas de texto com tags à espera de impressão; toda mudança confere `LinhasBuffer`.
class TDIDuPosBuffer
{
public:
    explicit TDIDuPosBuffer(TDIDuPosPrinter& Dono) : FDono(Dono) {}
    void Add(const QString& Linha);
    void Insert(int Indice, const QString& Linha);
    /// Troca todas as linhas de uma vez (uma só mudança).
    void Definir(const QStringList& Linhas);
    void Clear();
    int Count() const { return int(FLinhas.size()); }
    const QString& operator[](int Indice) const { return FLinhas.at(Indice); }
    const QStringList& Linhas() const { return FLinhas; }

private:
    void Mudou();
    TDIDuPosPrinter& FDono;
    QStringList FLinhas;
};

/// A impressora de cupom: traduz o texto com tags pelo dialeto do `Modelo` e envia os bytes pela
/// porta do seu `TDIDuDevice`. Tudo roda na linha de quem chama e bloqueia até os bytes serem
/// entregues ao dispositivo. Falhas lançam EPosPrinterException; as da porta vêm do dispositivo.
class TDIDuPosPrinter
{
public:
    /// Recebe a linha do log; Tratado evita a gravação no arquivo.
    using TDIDuGravarLog = std::function<void(const QString& ALogLine, bool& Tratado)>;
    /// Recebe os bytes de um envio; Tratado evita o envio ao dispositivo.
    using TDIDuEnviarStringDevice = std::function<void(const QByteArray& ACmd, bool& Tratado)>;

    TDIDuPosPrinter();
    ~TDIDuPosPrinter();
    TDIDuPosPrinter(const TDIDuPosPrinter&) = delete;
    TDIDuPosPrinter& operator=(const TDIDuPosPrinter&) = delete;

    // Configuração
    TDIDuPosPrinterModelo Modelo() const { return FModelo; }
    /// Troca o dialeto (desativa antes). Os dialetos ainda não implementados são recusados
    /// com o nome do modelo.
    void SetModelo(TDIDuPosPrinterModelo Valor);
    TDIDuPosPrinterClass* ModeloExterno() const { return FModeloExterno; }
    /// O objeto não passa a pertencer à impressora.
    void SetModeloExterno(TDIDuPosPrinterClass* Valor);
    QString Porta() const;
    void SetPorta(const QString& Valor);
    TDIDuDevice& Device() const { return *FDevice; }
    TDIDuPosPaginaCodigo PaginaDeCodigo() const { return FPaginaDeCodigo; }
    void SetPaginaDeCodigo(TDIDuPosPaginaCodigo Valor) { FPaginaDeCodigo = Valor; }
    int ColunasFonteNormal() const { return FColunasFonteNormal; }
    void SetColunasFonteNormal(int Valor) { FColunasFonteNormal = Valor; }
    std::uint8_t EspacoEntreLinhas() const { return FEspacoEntreLinhas; }
    void SetEspacoEntreLinhas(std::uint8_t Valor) { FEspacoEntreLinhas = Valor; }
    TDIDuECFConfigBarras& ConfigBarras() { return FConfigBarras; }
    TDIDuConfigQRCode& ConfigQRCode() { return FConfigQRCode; }
    TDIDuConfigLogo& ConfigLogo() { return FConfigLogo; }
    TDIDuConfigGaveta& ConfigGaveta() { return FConfigGaveta; }
    TDIDuConfigModoPagina& ConfigModoPagina() { return FConfigModoPagina; }
    int LinhasEntreCupons() const { return FLinhasEntreCupons; }
    void SetLinhasEntreCupons(int Valor) { FLinhasEntreCupons = Valor; }
    bool CortaPapel() const { return FCortaPapel; }
    void SetCortaPapel(bool Valor) { FCortaPapel = Valor; }
    TDIDuPosTipoCorte TipoCorte() const { return FTipoCorte; }
    void SetTipoCorte(TDIDuPosTipoCorte Valor) { FTipoCorte = Valor; }
    bool TraduzirTags() const { return FTagProcessor.TraduzirTags; }
    void SetTraduzirTags(bool Valor) { FTagProcessor.TraduzirTags = Valor; }
    bool IgnorarTags() const { return FTagProcessor.IgnorarTags; }
    void SetIgnorarTags(bool Valor) { FTagProcessor.IgnorarTags = Valor; }
    int LinhasBuffer() const { return FLinhasBuffer; }
    void SetLinhasBuffer(int Valor) { FLinhasBuffer = Valor; }
    bool ControlePorta() const { return FControlePorta; }
    void SetControlePorta(bool Valor) { FControlePorta = Valor; }
    /// Lê o status antes de cada Imprimir: tampa aberta, sem papel, desligada, em erro ou sem
    /// resposta (nas portas que respondem, dentro do TimeOut do dispositivo) recusam o trabalho.
    bool VerificarImpressora() const { return FVerificarImpressora; }
    void SetVerificarImpressora(bool Valor) { FVerificarImpressora = Valor; }
    QString ArqLOG() const { return FArqLOG; }
    void SetArqLOG(const QString& Valor) { FArqLOG = Valor; }
    TDIDuGravarLog OnGravarLog;
    TDIDuEnviarStringDevice OnEnviarStringDevice;

    // Estado
    bool Ativo() const { return FAtivo; }
    void SetAtivo(bool Valor);
    bool Inicializada() const { return FInicializada; }
    TDIDuPosFonte FonteStatus() const { return FFonteStatus; }
    TDIDuPosTipoAlinhamento Alinhamento() const { return FAlinhamento; }
    bool ModoPagina() const { return FModoPagina; }
    TDIDuPosBuffer& Buffer() { return FBuffer; }
    TDIDuTagProcessor& TagProcessor() { return FTagProcessor; }
    TDIDuPosPrinterClass* PosPrinter() const { return FDialeto; }
    const QStringList& TagsNaoSuportadas() const { return FDialeto->TagsNaoSuportadas; }
    int Colunas() const;
    int ColunasFonteCondensada() const;
    int ColunasFonteExpandida() const;
    /// -2 ainda não lido, -1 não se lê nesta porta, 0 ausente, 1 presente.
    int TemGuilhotina();
    int TemCheque();
    int TemAutenticacao();
    int TemMICR();

    // Operações
    void Ativar();
    void Desativar();
    void Imprimir(const QString& AString = {}, bool PulaLinha = false, bool DecodificarTags = true,
                  bool CodificarPagina = true, int Copias = 1);
    void ImprimirLinha(const QString& AString);
    /// Envia os bytes como estão (sem página de código e sem tags), depois do que houver no
    /// buffer.
    void ImprimirCmd(const QByteArray& AString);
    void Zerar();
    void Inicializar();
    void Reset();
    void PularLinhas(int NumLinhas = 0);
    /// Espera 500 ms depois do envio.
    void CortarPapel(bool Parcial = false);
    /// Espera 500 ms depois do envio.
    void AbrirGaveta(int NumGaveta = 1);
    TDIDuPosPrinterStatus LerStatusImpressora(int Tentativas = 1);
    /// Linhas "nome=valor"; nas portas que só escrevem lança a mensagem da porta.
    QString LerInfoImpressora();
    bool PodeLerDaPorta() const;
    /// Envia o comando e lê a resposta: até o byte BytesToRead (WaitForTerminator) ou
    /// BytesToRead bytes. ATimeOut 0 usa o do dispositivo (no mínimo 1500 ms em TCP).
    QByteArray TxRx(const QByteArray& ACmd, int BytesToRead = 1, int ATimeOut = 0,
                    bool WaitForTerminator = false);

    void ImprimirImagemStream(const QByteArray& ABMPStream);
    void ImprimirImagemArquivo(const QString& ArquivoBMP);
    void ImprimirImagemRasterStr(const QByteArray& ARasterStr, int AWidth, int AHeight);
    bool ValidaLogoBmp(const QString& APathLogo) const;
    void ImprimirLogo(int AKC1 = -1, int AKC2 = -1, int AFatorX = -1, int AFatorY = -1);
    void GravarLogoStream(const QByteArray& ABMPStream, int AKC1 = -1, int AKC2 = -1);
    void GravarLogoArquivo(const QString& ArquivoBMP, int AKC1 = -1, int AKC2 = -1);
    void ApagarLogo(int AKC1 = -1, int AKC2 = -1);

    int CalcularAlturaTexto(int ALinhas) const;
    int CalcularLinhasAltura(int AAltura) const;
    /// Lança "QRCode muito grande" a partir de 600 caracteres.
    int CalcularAlturaQRCodeAlfaNumM(const QString& QRCodeData) const;
    QString ConfigurarRegiaoModoPagina(int AEsquerda, int ATopo, int AAltura, int ALargura,
                                       TDIDuPosDirecao ADirecao) const;

    void GravarLog(const QString& AString, bool Traduz = false, bool AdicionaTempo = false);

    void RetornarTags(QStringList& AStringList, bool IncluiAjuda = true) const;
    void ImprimirTags();
    /// Os dados do código de barras limpos para a simbologia da tag (no máximo 255 bytes).
    static QByteArray AjustarCodBarras(const QByteArray& ABarCode, const QString& ABarCodeTag);

private:
    friend class TDIDuPosBuffer;
    void ConferirBuffer();
    void RegistrarTags();
    void TraduzirTag(const QString& ATag, QByteArray& TagTraduzida);
    void TraduzirTagBloco(const QString& ATag, const QByteArray& ConteudoBloco,
                          QByteArray& BlocoTraduzido);
    void AdicionarBlocoResposta(const QByteArray& ConteudoBloco);
    void AtualizarEstadoTag(const QString& ATag);
    bool TraduzirTagSimples(const QString& ATag, QByteArray& Resultado);
    QByteArray ComandoImprimirImagemTag(const QByteArray& Conteudo);
    QByteArray ComandoPosicaoModoPaginaTag(const QByteArray& Conteudo);
    QByteArray QuebrasDeLinha(const QByteArray& Texto) const;
    void EnviarStringDevice(QByteArray AString);
    void AbrirPorta();
    void FecharPorta();
    void LerCapacidades();
    /// Devolve o que põe a impressora e a porta como estavam antes de uma leitura.
    std::function<void()> RestauracaoDaPorta();
    int Capacidade(const int& Campo);
    void LimparCapacidades();
    void TrocarDialeto(TDIDuPosPrinterClass* Novo, bool Dono);

    std::unique_ptr<TDIDuDevice> FDevice;
    std::unique_ptr<TDIDuPosPrinterClass> FDialetoProprio;
    TDIDuPosPrinterClass* FDialeto = nullptr;
    TDIDuPosPrinterClass* FModeloExterno = nullptr;
    TDIDuEnviarStringDevice FOnEnviarStringDevicePadrao;
    TDIDuTagProcessor FTagProcessor;
    TDIDuPosBuffer FBuffer{*this};

    TDIDuPosPrinterModelo FModelo = TDIDuPosPrinterModelo::ppTexto;
    TDIDuPosPaginaCodigo FPaginaDeCodigo = TDIDuPosPaginaCodigo::pc850;
    int FColunasFonteNormal = 48;
    std::uint8_t FEspacoEntreLinhas = 0;
    TDIDuECFConfigBarras FConfigBarras;
    TDIDuConfigQRCode FConfigQRCode;
    TDIDuConfigLogo FConfigLogo;
    TDIDuConfigGaveta FConfigGaveta;
    TDIDuConfigModoPagina FConfigModoPagina;
    int FLinhasEntreCupons = 0;
    bool FCortaPapel = true;
    TDIDuPosTipoCorte FTipoCorte = TDIDuPosTipoCorte::ctTotal;
    int FLinhasBuffer = 0;
    bool FControlePorta = false;
    bool FVerificarImpressora = false;
    QString FArqLOG;

    bool FAtivo = false;
    bool FInicializada = false;
    TDIDuPosFonte FFonteStatus{TDIDuPosTipoFonte::ftNormal};
    TDIDuPosTipoAlinhamento FAlinhamento = TDIDuPosTipoAlinhamento::alEsquerda;
    bool FModoPagina = false;
    int FTemGuilhotina = -2;
    int FTemCheque = -2;
    int FTemAutenticacao = -2;
    int FTemMICR = -2;
};

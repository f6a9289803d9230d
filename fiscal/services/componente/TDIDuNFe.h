// Componente da NF-e e da NFC-e: lista de notas, web services, QR Code e as operações do motor.
#pragma once

#include "fiscal/foundation/ConversaoServicosNFe.h"
#include "fiscal/foundation/TDIDuDFe.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QIODevice;
class TDANFEVinculado;
class TNFe;
class TNotasFiscais;
class TWebServices;
class TEventoNFe;
class TCartaCorrecao;
class TinutNFe;

/// O motor da NF-e/NFC-e que os módulos de dados, o PDV e as listas de notas usam: é dono da
/// lista de notas e dos web services; assina, valida e envia as notas, consulta, inutiliza e
/// administra o CSC (status e cadastro saem direto dos web services). Toda falha sai por
/// GerarException (ou como EDIDuNFeException): as operações devolvem True ou lançam.
class TDIDuNFe : public TDIDuDFe
{
public:
    explicit TDIDuNFe(QObject* AOwner = nullptr);
    ~TDIDuNFe() override;

    TConfiguracoesNFe& Configuracoes()
    {
        return static_cast<TConfiguracoesNFe&>(TDIDuDFe::Configuracoes());
    }
    TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
    TWebServices& WebServices() { return *FWebServices; }
    /// Pedido de inutilização guardado pelo componente para quem o preenche (a impressão da
    /// inutilização o lê).
    TinutNFe& InutNFe() { return *FInutNFe; }
    /// O DANFE ligado (não pertence ao componente), ou nulo.
    TDANFEVinculado* DANFE() const { return FDANFE; }
    /// Liga o DANFE nos dois sentidos: o anterior é desligado, e o DANFE novo deixa o
    /// componente a que estava ligado. Nulo desliga.
    void SetDANFE(TDANFEVinculado* Valor);
    TStatusDIDuNFe Status() const { return FStatus; }
    /// Guarda o novo estado e chama OnStatusChange só quando ele muda.
    void SetStatus(TStatusDIDuNFe stNewStatus);

    /// Autoriza toda a lista num lote: assina, valida e envia (síncrono: indSinc 1; zipado: o
    /// lote vai compactado). True ou exceção com o motivo da autoridade. Com Imprimir, as notas
    /// confirmadas saem no DANFE ligado; sem DANFE o pedido é recusado antes de assinar.
    bool Enviar(const QString& ALote, bool Imprimir = false, bool Sincrono = false,
                bool Zipado = false);
    bool Enviar(qint64 ALote, bool Imprimir = false, bool Sincrono = false, bool Zipado = false);
    /// Situação da nota da chave (a lista é esvaziada antes) ou de cada nota carregada. Sempre
    /// True; a resposta fica em WebServices().Consulta().
    bool Consultar(const QString& AChave = {}, bool AExtrairEventos = false);
    /// Inutiliza a faixa de números no modelo das configurações. True ou exceção.
    bool Inutilizar(const QString& ACNPJ, const QString& AJustificativa, int AAno, int ASerie,
                    int ANumInicial, int ANumFinal);
    // Distribuição de DF-e

    /// Pede ao ambiente nacional os documentos de interesse (um NSU, uma chave ou o que veio
    /// depois do último NSU, nessa ordem de escolha). True com 137 ou 138; senão a exceção com
    /// o motivo. Um NSU que não é número de até 15 dígitos é recusado antes do envio.
    bool DistribuicaoDFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU,
                         const QString& ANSU, const QString& AchNFe = {});
    bool DistribuicaoDFePorUltNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU);
    bool DistribuicaoDFePorNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& ANSU);
    bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString& ACNPJCPF,
                                    const QString& AchNFe);

    /// Consulta, cria ou revoga o CSC da NFC-e. True ou exceção com a mensagem do serviço.
    bool AdministrarCSC(const QString& ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC,
                        const QString& ACodigoCSC);

    // Eventos

    /// O lote de eventos que as telas preenchem e que EnviarEvento envia.
    TEventoNFe& EventoNFe() { return *FEventoNFe; }
    /// Cartas de correção preparadas por quem chama; EnviarCartaCorrecao as copia e envia.
    TCartaCorrecao& CartaCorrecao() { return *FCartaCorrecao; }
    /// Envia os eventos de EventoNFe (no máximo 20), completando pelas notas carregadas o CNPJ,
    /// a chave e o protocolo do cancelamento. True com o lote processado (128); o resultado de
    /// cada evento fica no seu RetInfEvento. Outra resposta ou falha: exceção.
    bool EnviarEvento(qint64 idLote);
    /// Cancela cada nota carregada (consulta a situação e envia o evento). True só quando cada
    /// cancelamento foi registrado; a recusa lança o xMotivo do evento e a falha antes da
    /// resposta propaga a exceção original.
    bool Cancelamento(const QString& AJustificativa, qint64 ALote = 0);
    /// Copia as cartas preparadas em CartaCorrecao().CCe() para EventoNFe e as envia.
    bool EnviarCartaCorrecao(qint64 idLote);
    /// Envia por e-mail o pedido do lote de eventos e o PDF do evento (exige DANFE ligado).
    /// Grava no fluxo, esvaziado antes, o pedido do lote de eventos (gerado quando ainda vazio).
    bool GravarStream(QIODevice& AStream);
    void EnviarEmailEvento(const QString& sPara, const QString& sAssunto,
                           const QStringList& sMensagem = {}, const QStringList& sCC = {},
                           const QStringList& Anexos = {}, const QStringList& sReplyTo = {});

    // Impressão pelo DANFE ligado; sem ele, "Componente DANFE não associado.".
    void ImprimirEvento();
    void ImprimirEventoPDF();
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();

    /// Envia pelo componente de e-mail ligado, com Status em stNFeEmail durante o envio.
    void EnviarEmail(const QString& sPara, const QString& sAssunto,
                     const QStringList& sMensagem = {}, const QStringList& sCC = {},
                     const QStringList& Anexos = {}, QIODevice* StreamNFe = nullptr,
                     const QString& NomeArq = {}, const QStringList& sReplyTo = {},
                     const QStringList& sBCC = {}) override;

    static bool CstatConfirmada(int AValue);
    static bool CstatProcessado(int AValue);
    static bool CstatCancelada(int AValue);
    /// Leiaute de autorização: de 3.10 em diante; a NFC-e 3.10 do Amazonas (13) não.
    static bool EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo);
    static TSchemaNFe IdentificaSchema(const QByteArray& AXML);
    /// O arquivo de schema do serviço (pasta + nome) na pasta de schemas; vazio quando o
    /// serviço não tem schema.
    QString GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);
    QString GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico);
    /// Chave de 36 dígitos dos dados da NF-e impressa em formulário de segurança (FS-DA).
    static QString GerarChaveContingencia(const TNFe& FNFe);

    /// Acha o serviço na tabela: seção SVC-AN/SVC-RS nessas contingências, senão a UF das
    /// configurações; Versao parte da versão das configurações.
    void LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL, QString& Servico,
                            QString& SoapAction);
    using TDIDuDFe::LerServicoDeParams;
    using TDIDuDFe::LerVersaoDeParams;
    /// A versão do serviço na tabela, "0.00".
    QString LerVersaoDeParams(TLayOut LayOutServico);

    // QR Code e endereço de consulta da NFC-e

    static TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode,
                                                TpcnVersaoDF AVersaoXML);
    QString GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao);
    /// O texto do QR Code da nota. As versões 1 e 2 exigem o CSC e o IdCSC das configurações
    /// (EDIDuNFeException sem eles); a 3 assina os dados da nota offline com o certificado.
    QString GetURLQRCode(const TNFe& FNFe);
    QString GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, const QString& AChaveNFe,
                         const QString& Destinatario, const QDateTime& DataHoraEmissao,
                         double ValorTotalNF, double ValorTotalICMS, const QString& DigestValue,
                         double Versao);

    QString NomeServicoToNomeSchema(const QString& NomeServico) override;
    QString GetNomeModeloDFe() override;
    QString GetNameSpaceURI() override;

protected:
    std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;

private:
    QString GetURLQRCodeV1(const TNFe& FNFe);
    QString GetURLQRCodeV2(const TNFe& FNFe);
    QString GetURLQRCodeV3(const TNFe& FNFe);
    /// Identificador (seis dígitos na versão 1) e CSC das configurações; sem eles,
    /// EDIDuNFeException.
    QString ParCSC(int VersaoQR);
    QString BaseQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, int VersaoQR);

    /// O DANFE ligado; sem ele, GerarException com "Componente DANFE não associado." (nulo
    /// quando o log trata a mensagem).
    TDANFEVinculado* DANFEObrigatorio();

    TDANFEVinculado* FDANFE = nullptr;
    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
    std::unique_ptr<TEventoNFe> FEventoNFe;
    std::unique_ptr<TinutNFe> FInutNFe;
    TStatusDIDuNFe FStatus = TStatusDIDuNFe::stIdle;
    std::unique_ptr<TWebServices> FWebServices;
};

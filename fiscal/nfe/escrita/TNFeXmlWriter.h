// Escritor do XML da NF-e e da NFC-e: chave de acesso, grupos do leiaute e alertas.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/foundation/TDIDuXmlWriter.h"
#include "fiscal/nfe/escrita/TNFeXmlWriterOptions.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class TNFe;
struct TgIS;
struct TIBSCBS;
struct TgIBSCBS;
struct TgIBSUF;
struct TgIBSMun;
struct TgCBS;
struct TgDif;
struct TgDevTrib;
struct TgRed;
struct TgTribRegular;
struct TgIBSCBSCredPres;
struct TgTribCompraGov;
struct TgIBSCBSMono;
struct TgTransfCred;
struct TCredPresIBSZFM;
struct TDFeReferenciado;
struct TISTot;
struct TIBSCBSTot;
struct TgIBSTot;
struct TgIBSUFTot;
struct TgIBSMunTot;
struct TgCBSTot;
struct TgMono;

/// Um elemento criado pelo escritor e ainda não anexado (nulo: nada a anexar).
using TNoXml = std::unique_ptr<TDIDuXmlNode>;
/// Os elementos de um grupo repetido, um por item da lista, na ordem da lista.
using TNosXml = std::vector<TNoXml>;

/// Escreve uma TNFe como o XML do leiaute nacional (NFe, ou nfeProc com protNFe quando a nota
/// tem protocolo). Calcula a chave de acesso e a devolve ao modelo (ID, cDV, cNF); os
/// problemas dos dados viram linhas de ListaDeAlertas e o XML é escrito do mesmo jeito. A
/// nota da lista de notas é dona do escritor e copia as configurações para as opções.
class TNFeXmlWriter : public TDIDuXmlWriter
{
public:
    /// ANFe é a nota a escrever (não passa a ser do escritor).
    explicit TNFeXmlWriter(TNFe& ANFe);
    ~TNFeXmlWriter() override;

    /// Monta o documento a partir da nota. Verdadeiro quando nenhum alerta foi registrado.
    bool GerarXml() override;
    /// Os dígitos do ID da nota seguidos de "-nfe.xml".
    QString ObterNomeArquivo() const override;

    TNFeXmlWriterOptions& Opcoes();
    TNFe& NFe() const { return *FNFe; }
    /// A chave de acesso calculada pelo último GerarXml.
    const QString& ChaveNFe() const { return FpChaveNFe; }
    /// Identificador e código de segurança do responsável técnico (hashCSRT).
    int IdCSRT() const { return FIdCSRT; }
    void SetIdCSRT(int Valor) { FIdCSRT = Valor; }
    const QString& CSRT() const { return FCSRT; }
    void SetCSRT(const QString& Valor) { FCSRT = Valor; }

protected:
    std::unique_ptr<TDIDuXmlWriterOptions> CriarOpcoes() override;

private:
    // Moldura
    /// Código, nome e UF do endereço a escrever: fora do Brasil (país diferente de 1058 e de
    /// 0), 9999999/"EXTERIOR"/"EX"; com NormatizarMunicipios, o que falta vem da tabela.
    void AjustarMunicipioUF(int& cMun, QString& xMun, QString& UF, int cPais);
    /// Alerta de lista acima do máximo.
    void AlertarOcorrencias(const QString& ID, const QString& TAG, const QString& Descricao,
                            int Maximo);
    /// Data e hora com o fuso da UF da nota (o texto fixo no modo manual); vazio sem data.
    QString DataHoraComFusoNota(const QDateTime& DataHora) const;

    // infNFe, ide, documentos referenciados e itens
    TNoXml GerarInfNFe();
    TNoXml GerarIde();
    TNosXml GerarNFref();
    TNoXml GerarRefNFe(int Index);
    TNoXml GerarRefNF(int Index);
    TNoXml GerarRefNFP(int Index);
    TNoXml GerarRefCTe(int Index);
    TNoXml GerarRefECF(int Index);
    TNosXml GerarDet();

    // Partes e grupo agropecuário
    TNoXml GerarEmit();
    TNoXml GerarEnderEmit();
    TNoXml GerarAvulsa();
    TNoXml GerarDest();
    /// UF recebe a UF escrita no endereço.
    TNoXml GerarEnderDest(QString& UF);
    TNoXml GerarRetirada();
    TNoXml GerarEntrega();
    TNosXml GerarAutXML();
    TNoXml GerarAgropecuario();
    TNosXml GerarDefensivo();

    // Produto
    TNoXml GerarProd(int Index);
    TNosXml GerarDI(int Index);
    TNosXml GerarAdi(int Index, int DIIndex);
    TNosXml GerarNVE(int Index);
    TNosXml GerarDetExport(int Index);
    TNosXml GerarRastro(int Index);
    TNoXml GerarVeicProd(int Index);
    TNosXml GerarMed(int Index);
    TNosXml GerarArma(int Index);
    TNoXml GerarComb(int Index);
    TNoXml GerarCIDE(int Index);
    TNoXml GerarEncerrante(int Index);
    TNosXml GerarOrigComb(int Index);
    TNoXml GerarICMSComb(int Index);
    TNoXml GerarICMSInter(int Index);
    TNoXml GerarICMSCons(int Index);

    // Totais
    TNoXml GerarTotal();
    TNoXml GerarICMSTot();
    TNoXml GerarISSQNtot();
    TNoXml GerarRetTrib();

    // Transporte, cobrança e pagamento
    TNoXml GerarTransp();
    TNoXml GerarTransporta();
    TNoXml GerarRetTransp();
    TNoXml GerarVeicTransp();
    TNosXml GerarReboque();
    TNosXml GerarVol();
    TNosXml GerarLacres(int VolIndex);
    TNoXml GerarCobr();
    TNoXml GerarFat();
    TNosXml GerarDup();
    TNosXml GerarPag();

    // Grupos finais e protocolo
    TNoXml GerarInfIntermed();
    TNoXml GerarInfAdic();
    TNosXml GerarObsCont();
    TNosXml GerarObsFisco();
    TNosXml GerarProcRef();
    TNoXml GerarExporta();
    TNoXml GerarCompra();
    TNoXml GerarCana();
    TNosXml GerarForDia();
    TNosXml GerarDeduc();
    TNoXml GerarInfRespTec();
    TNoXml GerarProtNFe();

    // Impostos do item (TNFeXmlWriterImpostos.cpp e TNFeXmlWriterICMS.cpp)
    TNoXml GerarImposto(int Index);
    TNoXml GerarICMS(int Index);
    /// Sufixo do nome do grupo de ICMS do regime normal e do monofásico ("00", "Part", "ST"...).
    QString SufixoGrupoICMS(TpcnCSTIcms CST) const;
    bool DeveForcarTag938() const;
    bool DeveForcarTag906() const;
    /// Corpos dos grupos de ICMS depois de orig e CST (ou CSOSN), escritos em Grupo.
    void GerarICMSNormal(int Index, TDIDuXmlNode& Grupo);
    void GerarICMSSN(int Index, TDIDuXmlNode& Grupo);
    void GerarICMSMonofasico(int Index, TDIDuXmlNode& Grupo);
    TNoXml GerarIPI(int Index);
    TNoXml GerarII(int Index);
    TNoXml GerarPIS(int Index);
    TNoXml GerarPISST(int Index);
    TNoXml GerarCOFINS(int Index);
    TNoXml GerarCOFINSST(int Index);
    TNoXml GerarISSQN(int Index);
    TNoXml GerarICMSUFDest(int Index);
    TNoXml GerarImpostoDevol(int Index);
    /// Esvazia Resultado e o preenche com um gCred por crédito presumido do produto.
    void GerarGCred(int Index, TNosXml& Resultado);
    TNoXml GerarObsItem(int Index);
    TNoXml GerarObsContItem(int Index);
    TNoXml GerarObsFiscoItem(int Index);

    // Grupos da reforma tributária (TNFeXmlWriterReforma.cpp)
    TNoXml GerarGCompraGov(const TNFe& Nota);
    TNoXml GerarGPagAntecipado(const TNFe& Nota);
    TNoXml GerarIS(const TgIS& IS);
    TNoXml GerarIBSCBS(const TIBSCBS& IBSCBS);
    TNoXml GerarGIBSCBS(const TgIBSCBS& gIBSCBS);
    TNoXml GerarGIBSUF(const TgIBSUF& gIBSUF);
    TNoXml GerarGIBSMun(const TgIBSMun& gIBSMun);
    TNoXml GerarGCBS(const TgCBS& gCBS);
    TNoXml GerarGDif(const TgDif& gDif);
    TNoXml GerarGDevTrib(const TgDevTrib& gDevTrib);
    TNoXml GerarGRed(const TgRed& gRed);
    TNoXml GerarGTribRegular(const TgTribRegular& gTribRegular);
    TNoXml GerarGCredPres(const TgIBSCBSCredPres& CredPres, const QString& NomeGrupo);
    TNoXml GerarGTribCompraGov(const TgTribCompraGov& gTribCompraGov);
    TNoXml GerarGIBSCBSMono(const TgIBSCBSMono& gIBSCBSMono);
    TNoXml GerarGTransfCred(const TgTransfCred& gTransfCred);
    TNoXml GerarGCredPresIBSZFM(const TCredPresIBSZFM& gCredPresIBSZFM);
    TNoXml GerarDFeReferenciado(const TDFeReferenciado& DFeReferenciado);
    TNoXml GerarISTot(const TISTot& ISTot);
    TNoXml GerarIBSCBSTot(const TIBSCBSTot& IBSCBSTot);
    TNoXml GerarGIBSTot(const TgIBSTot& gIBS);
    TNoXml GerarGIBSUFTot(const TgIBSUFTot& gIBSUFTot);
    TNoXml GerarGIBSMunTot(const TgIBSMunTot& gIBSMunTot);
    TNoXml GerarGCBSTot(const TgCBSTot& gCBS);
    TNoXml GerarGMonoTot(const TgMono& gMono);

    /// Anexa cada elemento da lista ao pai, na ordem.
    static void AnexarTodos(TDIDuXmlNode& Pai, TNosXml Nos);

    TNFe* FNFe;
    /// Leiaute com alíquotas de quatro casas (3.10 em diante).
    bool FpUsar_tcDe4 = false;
    TDIDuTipoCampo FormatoValor4ou2 = TDIDuTipoCampo::tcDe2;
    TDIDuTipoCampo FormatoValor10ou4 = TDIDuTipoCampo::tcDe10;
    QString FpChaveNFe;
    int FIdCSRT = 0;
    QString FCSRT;
    /// Algum item da nota em escrita gerou o grupo IBSCBS.
    bool FpGerarGrupoIBSCBSTot = false;
};

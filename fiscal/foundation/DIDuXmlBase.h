// Rotinas comuns dos escritores e leitores tipados de XML: tipos de campo, ambiente, filtro de
// texto e leitura tipada do conteúdo dos nós.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

class TDIDuXmlAttribute;
class TDIDuXmlNode;
class TSignature;

/// Tipo de um campo do escritor e do leitor tipados (define o texto escrito e o valor lido).
enum class TDIDuTipoCampo : quint8
{
    tcStr,
    tcInt,
    tcInt64,
    tcDat,
    tcDatHor,
    tcEsp,
    tcDe2,
    tcDe3,
    tcDe4,
    tcDe5,
    tcDe6,
    tcDe7,
    tcDe8,
    tcDe10,
    tcHor,
    tcDatCFe,
    tcHorCFe,
    tcDatVcto,
    tcDatHorCFe,
    tcBool,
    tcStrOrig,
    tcNumStr,
    tcDatUSA
};

/// Quando um escritor gera o grupo da assinatura.
enum class TDIDuTagAssinatura : quint8
{
    taSempre,
    taNunca,
    taSomenteSeAssinada,
    taSomenteParaNaoAssinada
};

/// Ambiente do documento: códigos "1" e "2".
enum class TDIDuTipoAmbiente : quint8
{
    taProducao,
    taHomologacao
};

enum class TDIDuTipoEmissao : quint8
{
    teNormal,
    teContingencia,
    teSCAN,
    teDPEC,
    teFSDA,
    teSVCAN,
    teSVCRS,
    teSVCSP,
    teOffLine
};

/// "1" produção, "2" homologação; vazio fora da tabela.
QString TDIDuTipoAmbienteToStr(TDIDuTipoAmbiente Valor);
/// "1" e "2" (sem distinguir maiúsculas); outro texto dá Ok false e taProducao.
TDIDuTipoAmbiente StrToTDIDuTipoAmbiente(bool& Ok, const QString& Texto);

/// Filtro do texto escrito nos campos: com RetirarAcentos as letras acentuadas viram letras
/// simples e todo caractere fora de 32 a 126 (menos 8, 10 e 13) vira branco; com
/// RetirarEspacos os brancos repetidos viram um; com SubstituirQuebras (e texto não vazio) as
/// quebras de linha viram QuebraLinha; por fim tira os caracteres de controle e brancos das
/// pontas. Com EscaparEntidades (o filtro do gerador de texto) "&", "<", ">", aspas e
/// apóstrofo são escapados logo depois dos acentos.
QString FiltrarTextoXML(bool RetirarEspacos, const QString& Texto, bool RetirarAcentos = true,
                        bool SubstituirQuebras = true, const QString& QuebraLinha = ";",
                        bool EscaparEntidades = false);

/// Tira das pontas os caracteres abaixo do código 33 (brancos e de controle).
QString AparaTexto(const QString& Texto);

/// Conteúdo do nó (nulo lê como vazio), aparado, convertido pelo tipo: textos como QString;
/// inteiros só pelos dígitos (o sinal é descartado), 0 quando vazios; decimais com "." ou ","
/// (com FloatIsIntString, os últimos dígitos são as decimais); datas como QDateTime (nula
/// quando vazias); horas como QTime; tcBool verdadeiro só para "true". Data ou hora malformada
/// lança EDIDuException.
QVariant LerConteudoTipado(const TDIDuXmlNode* ANode, TDIDuTipoCampo Tipo);
/// LerConteudoTipado do filho de Pai com esse nome local (qualquer prefixo); Pai nulo ou filho
/// ausente leem como vazio.
QVariant LerConteudoFilho(const TDIDuXmlNode* Pai, const QString& Nome,
                          TDIDuTipoCampo Tipo = TDIDuTipoCampo::tcStr);
/// Conteúdo aparado do atributo do nó com esse nome; vazio quando o nó ou o atributo faltam.
QString LerAtributo(const TDIDuXmlNode* ANode, const QString& Nome);
/// Lê um retorno de serviço: falso com o texto vazio; senão carrega o documento e passa a
/// raiz a Ler. Qualquer falha (XML malformado, conversão) dá falso, e o que Ler já preencheu
/// fica; nunca lança.
bool LerRetornoXml(const QByteArray& XmlRetorno,
                   const std::function<void(const TDIDuXmlNode& Raiz)>& Ler);
/// Conteúdo aparado do atributo; vazio quando nulo.
QString LerConteudoAtributo(const TDIDuXmlAttribute* AAttribute);
/// Conteúdo do filho CNPJ; quando vazio (ou ausente), o do filho CPF.
QString LerCNPJCPF(const TDIDuXmlNode* ANode);
/// Preenche URI, DigestValue, SignatureValue e X509Certificate a partir do elemento Signature
/// (filhos buscados pelo nome local); elemento ausente dá texto vazio. Nulo não mexe em nada.
void LerAssinatura(const TDIDuXmlNode* ANode, TSignature& Assinatura);

/// Lê um número em que "." ou "," separa as decimais; com vários separadores vale o último
/// (os outros são descartados). Texto que não é número dá 0 e Ok = false.
double TextoParaNumero(const QString& Texto, bool* Ok = nullptr);

/// Decimal lido de um campo: TextoParaNumero, ou, com FloatIsIntString, o texto inteiro com
/// as últimas Decimais casas implícitas ("150" com 2 casas é 1,50).
double LerDecimalTexto(const QString& Texto, int Decimais, bool FloatIsIntString);

/// Lê data e hora na ordem de FormatoData ("YYYY/MM/DD", "DD/MM/YYYY" ou "MM/DD/YYYY").
/// "-" e "." separam a data como "/"; "T" ou um branco separa a hora; "Z" ou o deslocamento
/// do fuso no fim é descartado (vale a hora como escrita); a fração de segundo é descartada.
/// Sem separadores, 6 e 8 caracteres são ano e mês e ano, mês e dia; 7 são mês "/" ano.
/// Ano "0000" dá a data nula. Texto que não é data lança EDIDuException.
QDateTime TextoParaDataHora(const QString& Texto, const QString& FormatoData);

/// Lê um arquivo de texto como o leitor o guarda: a codificação pela marca de ordem de bytes
/// (sem marca, os bytes como estão, em UTF-8), cada linha terminada por CR LF.
/// Arquivo que não abre lança EDIDuException.
QByteArray CarregarArquivoTexto(const QString& CaminhoArquivo);

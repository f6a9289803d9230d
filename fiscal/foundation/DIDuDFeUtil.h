// Rotinas dos documentos fiscais: chave de acesso, código numérico, validadores dos campos
// codificados, formatos de impressão, pequenos auxiliares de XML, municípios, hash do
// responsável técnico e a hora atual no fuso configurado.
#pragma once

#include "fiscal/foundation/TDFeSSL.h"
#include "platform/util/TTimeZoneConf.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

// Chave de acesso (44 dígitos): cUF(2) AAMM(4) CNPJ/CPF(14) modelo(2) série(3) número(9)
// tpEmis(1) cNF(8) DV(1).

/// Monta a chave: ACodigo -1 ou 0 sorteia um código (GerarCodigoNumerico(ANumero, 8)), abaixo
/// de -1 vale 0; com ADigito -1 o código ocupa 8 dígitos, senão ADigito (1 dígito) vem antes
/// do código em 7. Cada número é escrito com zeros à esquerda até a largura e, quando mais
/// longo, fica com os primeiros caracteres; do documento entram só os dígitos. O último
/// dígito é o módulo 11 dos 43 anteriores. Não confere as partes.
QString MontarChaveAcesso(int AUF, const QString& ACNPJCPF, int ASerie, const QDateTime& AEmissao,
                          int ANumero, int ATipoEmissao, int ACodigo, int AModelo,
                          int ADigito = -1);

/// Sorteia de 0 a 10^ADigitos - 2 até que CodigoNumericoPermitido aceite. ADigitos fora de 1 a
/// 9 lança EDIDuDFeException.
int GerarCodigoNumerico(int ANumero, int ADigitos);

/// Com uma semente, os sorteios de GerarCodigoNumerico passam a sair de um gerador próprio
/// com ela, repetindo a mesma sequência (para os testes); sem semente voltam ao gerador do
/// sistema.
void SemearCodigoNumerico(std::optional<quint32> Semente);

/// Falso quando o código é o número do documento ou um dos 20 códigos proibidos da largura
/// (só há linhas para 7 e 8 dígitos: zero, repetições e sequências).
bool CodigoNumericoPermitido(int ACodigo, int ANumero, int ADigitos);

/// Verdadeiro só com 44 dígitos (os demais caracteres são ignorados), o dígito verificador
/// certo, cUF e AAMM válidos e o emitente da chave um CPF (11 dígitos) ou CNPJ válido.
bool ValidarChaveAcesso(const QString& AChave);

// Partes da chave, sempre sobre os dígitos do texto; o que não é número dá 0.
QString ExtrairModeloChave(const QString& AChave);     ///< posições 21-22
int ExtrairCodigoUFChave(const QString& AChave);       ///< posições 1-2
int ExtrairSerieChave(const QString& AChave);          ///< 23-25 (modelo 59: 23-31)
int ExtrairTipoEmissaoChave(const QString& AChave);    ///< 35 (modelo 59: 0)
int ExtrairCodigoNumericoChave(const QString& AChave); ///< 36-43 (62, 66, 99: 37-43; 59: 38-43)
int ExtrairDigitoChave(const QString& AChave);         ///< o último dígito
/// O emitente: o CPF das 11 posições a partir da 10ª ou o CNPJ das 14 a partir da 7ª. Modelos 55
/// e 65: CPF com tpEmis 3 e o 30º dígito 2, ou, nos outros tpEmis, com a série de 910 a 969;
/// modelo 57: CPF com tpEmis 3; modelo 58: CPF com a série de 920 a 969; os demais, CNPJ.
QString ExtrairCNPJCPFChave(const QString& AChave);

/// Os dígitos em grupos de quatro separados por um branco (o último grupo pode ser menor).
QString FormatarChaveEmGrupos(const QString& AChave);

/// O número aparado, com zeros à esquerda até 9 caracteres (mais longo fica com os 9
/// primeiros), em três grupos de três: "1234" dá "000.001.234".
QString FormatarNumeroDocumento(const QString& ANumero);

/// O número do endereço aparado; com AAjustar, um número de 1 ou 2 dígitos ganha zeros até 3.
QString AjustarNumeroEndereco(bool AAjustar, const QString& ANumero);

/// Verdadeiro quando o texto tem "<signature" em qualquer caixa.
bool XmlContemAssinatura(const QByteArray& AXml);

/// O valor do atributo AAtributo ("Id" quando vazio) do elemento AElemento: procura
/// AAtributo + "=" a partir do primeiro "<" + AElemento (do início com AElemento vazio) e pega
/// o texto entre as duas aspas seguintes; vazio quando não acha. Sem a aspa de abertura lança
/// EDIDuDFeException "Não encontrei inicio do URI: aspas inicial"; sem a de fechamento,
/// "Não encontrei inicio do URI: aspas final".
QString ExtrairIdElemento(const QByteArray& AXml, const QString& AElemento,
                          const QString& AAtributo = QString());

/// O elemento ATag do texto, precedido da declaração XML do texto quando houver: quando o texto
/// tem "<" + ATag + " xmlns", o elemento como está escrito até a sua marca de fim; senão o
/// conteúdo do primeiro elemento ATag (sem distinguir caixa nem prefixo) dentro de uma nova
/// marca ATag com xmlns = ANamespace. Vazio quando o elemento não existe.
QByteArray ExtrairElementoComNamespace(const QByteArray& AXml, const QString& ATag,
                                       const QString& ANamespace);

/// O modelo de assinatura XML-DSig numa linha: Signature (com AIdSignature, um branco e um
/// atributo, ou nada), SignedInfo com C14N 1.0, o método de assinatura e Reference URI "#" +
/// AURI (vazia com AURI vazio), as transformações envelopada e C14N, o resumo vazio,
/// SignatureValue (com AIdSignatureValue) vazio e KeyInfo, com X509Data vazio quando
/// AIncluirX509. dgstSHA256 dá RSA-SHA256/SHA-256, dgstSHA512 RSA-SHA512/SHA-512; os demais
/// RSA-SHA1/SHA-1.
QByteArray MontarModeloAssinatura(const QString& AURI, bool AIncluirX509,
                                  const QString& AIdSignature, TSSLDgst ADigest,
                                  const QString& AIdSignatureValue);

/// hashCSRT do responsável técnico: Base64 (28 caracteres) do SHA-1 de ACSRT + AChave.
QString CalcularHashCSRT(const QString& ACSRT, const QString& AChave);

/// A hora atual: a do computador no modo tzSistema; nos outros, a hora UTC levada ao fuso da
/// UF (tzPCN) ou do texto configurado (tzManual).
QDateTime DataHoraAtualDFe(const TTimeZoneConf& AConfiguracao, const QString& AUF);

/// Com os dois primeiros dígitos de ACodigo um código de UF, procura o município na tabela
/// compartilhada do IBGE (arquivo "DIDuIBGE.txt" em APasta ou na pasta do programa, fixado no
/// primeiro uso) e devolve a sigla e o nome do primeiro achado; sem achado, ambos vazios. Uma
/// falha da tabela lança EDIDuDFeException com a mensagem dela quando ARaise, senão é ignorada.
void ObterMunicipioPorCodigo(int ACodigo, QString& AUF, const QString& APasta, bool ARaise,
                             QString& AMunicipio);

/// O código do primeiro município do nome na UF (sem distinguir caixa e acentos); 0 quando não
/// há. Uma falha da tabela passa adiante (ETabelaMunicipios).
int ObterCodigoMunicipioPorNome(const QString& ACidade, const QString& AUF, const QString& APasta);

// Validadores dos campos codificados: nunca lançam; texto não numérico onde se esperam
// dígitos dá falso.
bool ValidarCodigoUF(int ACodigo);       ///< 27 UFs, 90 e 91
bool ValidarSiglaUF(const QString& AUF); ///< 27 siglas e "EX", em maiúsculas
bool ValidarAAMM(const QString& AAAMM);  ///< 4 dígitos, mês 01 a 12
/// 9999999; um código da lista de exceções; ou 7 dígitos com UF válida, sem "0000" nas
/// posições 3 a 6 e o dígito verificador do IBGE no fim.
bool ValidarCodigoMunicipio(int ACodigo);
/// 1 quando o código (com zeros até 4 dígitos) está na lista de países; senão 0 quando o
/// 4º dígito está certo e -1 quando não está.
qint16 ValidarCodigoPais(int ACodigo);
bool ValidarNumeroDI(const QString& ANumero);
bool ValidarNumeroDIComDV(const QString& ANumero);
bool ValidarNumeroRE(const QString& ANumero);
bool ValidarNumeroDrawback(const QString& ANumero);
bool ValidarNumeroRECOPI(const QString& ANumero);
bool ValidarCodigoNVE(const QString& ANVE);
bool ValidarItemListaServico(int AItem);
bool ValidarModeloNFReferenciada(int AModelo, double AVersao);
bool ValidarSUFRAMA(const QString& ASUFRAMA);
bool CNPJValido(const QString& ACNPJ);
bool CPFValido(const QString& ACPF);
bool CNPJCPFValido(const QString& ACNPJCPF); ///< CPF abaixo de 12 dígitos, senão CNPJ
bool IEValida(const QString& AIE, const QString& AUF);
bool GTINValido(const QString& AGTIN);
bool PrefixoGTINValido(const QString& AGTIN);

/// O dígito verificador do código de município do IBGE sobre os 6 primeiros dígitos (pesos 1 e
/// 2 alternados; produtos de dois algarismos somam seus algarismos).
int DigitoMunicipio(const QString& ASeisDigitos);

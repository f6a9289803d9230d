// Textos dos documentos impressos: máscaras numéricas, colunas, quebras e preenchimentos.
// Vírgula decimal e ponto de milhar sempre; nunca a localidade da máquina.
#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

struct TEventoDANFE;
struct TInutilizacaoDANFE;

/// O valor pela máscara: "0" dígito obrigatório, "#" opcional, "," pede o ponto de milhar,
/// "." marca as casas decimais; o que vem antes do primeiro desses sai literal ("-,0.00" põe um
/// "-" na frente). Máscara vazia é ",0.00". Exemplos: 1234,5 com ",0.00" dá "1.234,50"; 123 com
/// "000,000,000" dá "000.000.123".
QString FormatarMascara(double Valor, const QString& Mascara);
/// A máscara de n casas: "0" para n < 1, senão ",0." e n zeros.
QString MascaraCasas(int Casas);
/// Valor com ",0.00".
QString Dinheiro(double Valor);
/// Data e hora como "dd/mm/yyyy hh:mm:ss"; vazia para data inválida.
QString DataHoraDANFE(const QDateTime& Momento);
/// O inteiro com zeros à esquerda até Largura dígitos.
QString Zeros(qint64 Valor, int Largura);
/// Só os dígitos.
QString Digitos(const QString& Texto);
/// Sem brancos nem caracteres de controle nas pontas.
QString Aparar(const QString& Texto);
/// Quebra em linhas de até Colunas caracteres nos brancos (quebras existentes ficam; palavra
/// maior que a linha é cortada), juntadas por CR LF. Colunas <= 0 devolve o texto.
QString QuebrarLinhas(const QString& Texto, int Colunas);
QString PadRight(const QString& Texto, int Tamanho); ///< cortado ou completado à direita
QString PadLeft(const QString& Texto, int Tamanho);  ///< cortado ou completado à esquerda
/// Centrado em Tamanho com o caractere de preenchimento.
QString Centralizar(const QString& Texto, int Tamanho, QChar Preenchimento);
/// O texto de colunas separadas por "|" espalhado em exatamente Tamanho caracteres.
QString Espalhar(const QString& Texto, int Tamanho);
/// Marcas de início e fim de um dado da nota num texto com tags: não contam na largura das
/// colunas e a impressora de cupom imprime o que há entre elas ao pé da letra.
inline constexpr QChar InicioDado{0xE000};
inline constexpr QChar FimDado{0xE001};
/// O texto entre as marcas de dado, sem caracteres de controle (viram branco).
QString Dado(const QString& Texto);
/// Quantos caracteres aparecem (as marcas de dado não contam).
int Largura(const QString& Texto);
/// Os primeiros N caracteres que aparecem, com as marcas de dado que houver entre eles.
QString Cortar(const QString& Texto, int N);

/// Telefone: (11)3333-4444, (11)93333-4444, 3333-4444; outro tamanho fica como veio.
QString FormatarFone(const QString& Fone);
/// CEP como 99999-999.
QString FormatarCEP(int CEP);

/// Rótulo e valor das linhas de um documento impresso.
using TLinhasRotuladas = QList<QPair<QString, QString>>;
/// As linhas do quadro EVENTO; Texto trata os textos vindos da SEFAZ ou da nota (Dado no cupom).
TLinhasRotuladas LinhasEvento(const TEventoDANFE& Evento, QString (*Texto)(const QString&));
/// As linhas do quadro INUTILIZAÇÃO, com Texto como em LinhasEvento.
TLinhasRotuladas LinhasInutilizacao(const TInutilizacaoDANFE& R, QString (*Texto)(const QString&));

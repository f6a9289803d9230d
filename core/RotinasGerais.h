// Auxiliares de texto, número e variante usados pelas telas de venda, retaguarda e finanças.
#pragma once

#include "platform/util/Currency.h"

#include <QString>
#include <QVariant>

/// Verdadeiro quando todo caractere é um dígito 0-9; o texto vazio também dá verdadeiro.
bool EhNumerico(const QString& Texto);
/// Troca cada ocorrência de Procurado (com caixa, da esquerda para a direita, sem sobreposição);
/// Procurado vazio deixa o texto como está.
QString SubstituirTexto(const QString& Texto, const QString& Procurado, const QString& Novo);
/// Põe "0" à esquerda até o texto ter ao menos Tamanho caracteres; não corta um texto maior.
QString ZerosEsquerda(const QString& Texto, int Tamanho);
/// Os dígitos do texto na máscara de CPF (11) ou de CNPJ (14); mais de 15 dígitos dá "0";
/// qualquer outra quantidade dá "".
QString FormatarCPFCNPJ(const QString& Texto);
/// O texto lido como data "dd/mm/yyyy" e escrito de volta; hoje quando não é uma data válida.
QString NormalizarData(const QString& Texto);
/// Valor menos Percentual % dele, à quarta casa (empate para o par).
/// Percentual zero ou negativo devolve o valor como está.
Currency DescontarPercentual(Currency Valor, Currency Percentual);
/// Valor mais Percentual % dele, à quarta casa (empate para o par).
/// Percentual zero ou negativo devolve o valor como está.
Currency AcrescentarPercentual(Currency Valor, Currency Percentual);
/// Primeiro caractere em maiúscula e o resto em minúsculas.
QString PrimeiraMaiuscula(const QString& Texto);
/// O nome do arquivo (após a última "/" ou "\") sem a primeira ocorrência da sua extensão.
QString NomeArquivoSemExtensao(const QString& Caminho);
/// Vazio: nulo ou inválido; inteiro curto, inteiro, real ou Currency igual a zero; data (ou
/// data e hora) no dia 30/12/1899; texto sem nada além de brancos. Outros tipos nunca são vazios.
bool EstaVazio(const QVariant& Valor);

// Rotinas auxiliares do balcão: textos, lotes de envio, teste de internet e modelo da impressora.
#pragma once

#include "printing/base/FormatacaoDANFE.h"
#include "platform/util/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class TConsulta;

QString IfThenStr(bool Condicao, const QString& SeVerdadeiro, const QString& SeFalso);
/// O texto lido como número no formato do programa ("1.234,56"); 0 quando não é um número.
Currency ValorTexto(const QString& Texto);
/// O texto alinhado à direita em Largura: brancos à esquerda; um texto maior perde o começo.
QString AlinharDireita(const QString& Texto, int Largura);
/// O texto alinhado à esquerda em Largura: brancos à direita; um texto maior perde o fim.
QString AlinharEsquerda(const QString& Texto, int Largura);
/// Centralizar vem dos formatos de impressão (metade da sobra à esquerda, arredondada para
/// baixo; um texto maior é cortado); aqui ganha o preenchimento padrão de brancos.
QString Centralizar(const QString& Texto, int Largura, QChar Preenchimento = QLatin1Char(' '));
/// O valor em "###,##0.00" ("12.345,67").
QString FormatarMoeda(Currency Valor);
/// O valor em "###,##0.00" alinhado à direita numa coluna de Largura, que se alarga quando o
/// valor não cabe: um comprovante nunca corta um valor.
QString AlinharValor(Currency Valor, int Largura);

/// Texto do lote dos envios de NF-e e NFC-e: a data-hora como "yyyyMMddhhmmss".
QString GerarLote(const QDateTime& Momento = QDateTime::currentDateTime());
QString GerarLoteNFCe(const QDateTime& Momento = QDateTime::currentDateTime());
/// A data-hora como "yyMMddhhmm" lida como inteiro de 32 bits; 1 quando não cabe (de 2022 em
/// diante).
int GerarIDLote(const QDateTime& Momento = QDateTime::currentDateTime());

/// Onde ChecarConexaoInternet tenta abrir uma conexão TCP.
struct TEnderecoInternet
{
    QString Host;
    quint16 Porta = 80;
};
/// O servidor público que o teste de conexão procura (os testes apontam para o loopback).
extern TEnderecoInternet EnderecoTesteInternet;
/// Abre e fecha uma conexão TCP com EnderecoTesteInternet (1 s para conectar); nunca lança.
bool ChecarConexaoInternet();

/// O ordinal do modelo da impressora de cupom pelo nome (sem diferenciar caixa); 0 (texto)
/// para vazio ou nome desconhecido.
int ModeloImpressoraPos(const QString& Nome);

int MesData(const QDate& Data);
int AnoData(const QDate& Data);
/// Percentual do valor, arredondado a quatro casas (metade para o par); 0 com valor ou
/// percentual não positivo; o próprio valor acima de 100%.
Currency CalcularPercentual(Currency Valor, Currency Percentual);
QString SomenteNumeros(const QString& Texto);

/// O número de série do sistema de arquivos onde está Caminho (a pasta do "drive"), em 8
/// dígitos hexadecimais maiúsculos; "00000000" quando não pode ser lido.
QString SerialVolume(const QString& Caminho);
/// Como CriarQuery: uma consulta na conexão compartilhada (ou em nenhuma) na variável.
void NovaQuery(std::unique_ptr<TConsulta>& Query, bool SemConexao = false);
/// Os formatos de exibição dos campos de uma consulta aberta, pelo tipo: inteiros "#,##0"
/// (edição "0"; os grandes ficam como estão), decimais "#,##0.00" (edição "0.00"), datas
/// "dd/mm/yyyy" (máscara "!99/99/0000;1;_"), data-hora "dd/mm/yyyy hh:nn:ss". Nada para
/// consulta nula ou fechada; uma falha vai a Mostrar como "Erro ao formatar campos: ...".
void FormatarCamposDataSet(TConsulta* Consulta,
                           const std::function<void(const QString&)>& Mostrar = {});

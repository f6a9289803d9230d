// Verificação de versão nova do programa: o arquivo de versão, a comparação e o atualizador.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// Versão "maior.menor.revisão" do arquivo; a do programa em execução é a da compilação, e
/// "5.0.0" vale para um arquivo sem versão.
QString VersaoArquivo(const QString& Caminho);
/// Versão completa "maior.menor.revisão.compilação" do arquivo; vazia para um arquivo sem versão
/// (só o programa em execução tem a sua).
QString VersaoArquivoCompleta(const QString& Caminho);
/// VersaoArquivo do programa em execução.
QString VersaoSistema();
/// Verdadeiro quando `nova` é posterior a `atual`, parte a parte, da esquerda, como números
/// (não número vale 0; parte ausente vale 0: "5.0.1" é igual a "5.0.1.0").
bool VersaoMaisNova(const QString& nova, const QString& atual);
/// Baixa o endereço (http ou https) para o arquivo, que antes é apagado. Verdadeiro só quando
/// a resposta é de sucesso e o texto gravado, sem brancos, não é vazio; em falha nada fica.
bool BaixarArquivo(const QString& URL, const QString& Arquivo);

/// O endereço do arquivo de versão: PARAMETROS/URLAtualizacao do INI (vazio quando a loja não
/// tem um; a verificação automática da partida então não roda).
QString URLAtualizacao();
/// O nome do atualizador, um executável ao lado do programa.
inline constexpr const char* NomeAtualizador = "Updater";
/// As linhas do arquivo de versão, sem brancos nas pontas (vazio quando não se lê).
QStringList LerArquivoVersao(const QString& Arquivo);
/// Inicia o atualizador da pasta dada com um parâmetro (o endereço do pacote), na própria pasta.
/// Falso quando ele não existe; falha ao iniciar lança std::runtime_error.
bool IniciarAtualizador(const QString& Pasta, const QString& Parametro);
/// Pede à aplicação que termine normalmente (o atualizador já foi iniciado).
void EncerrarParaAtualizar();
/// Troca o que EncerrarParaAtualizar faz (nullptr volta ao padrão); para os testes.
void DefinirEncerramentoAtualizacao(std::function<void()> Encerrar);

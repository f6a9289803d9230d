// Criação de um banco novo (arquivo embutido) a partir dos scripts do esquema.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

/// Cria o arquivo de banco no próprio processo (página de 16384 bytes, conjunto de caracteres
/// UTF8 com a colação UNICODE_CI_AI por padrão) e roda nele uma lista de scripts.
class TCriacaoBanco
{
public:
    /// Script: nome (para as mensagens) e texto.
    using TScript = QPair<QString, QString>;

    /// Cria o arquivo vazio; a pasta é criada quando falta. Lança EBancoDados quando o arquivo
    /// já existe ou não pode ser criado.
    static void CriarArquivo(const QString& Arquivo);
    /// Cria o banco num arquivo temporário ao lado (ArquivoTemporario), roda os scripts na ordem
    /// (com a gravação forçada em disco desligada durante os scripts), liga a gravação forçada,
    /// grava tudo em disco e só então dá ao arquivo o nome final: interrompida em qualquer
    /// ponto, a criação não deixa o arquivo final. Em qualquer falha remove o temporário e lança
    /// EBancoDados com o script e o comando que falharam.
    static void Criar(const QString& Arquivo, const QList<TScript>& Scripts);
    /// Cria só quando o arquivo não existe; devolve true quando criou.
    static bool CriarSeNaoExistir(const QString& Arquivo, const QList<TScript>& Scripts);
    /// O arquivo em que o banco é montado antes de ganhar o nome final.
    static QString ArquivoTemporario(const QString& Arquivo);
    /// Os arquivos *.sql de uma pasta (ou de um recurso Qt, como ":/schema") por ordem de nome.
    static QList<TScript> ScriptsDaPasta(const QString& Pasta = QStringLiteral(":/schema"));

    /// Liga ou desliga a gravação forçada em disco de um arquivo de banco (motor embutido).
    static void DefinirGravacaoForcada(const QString& Arquivo, bool Ligada);
    /// fsync de um arquivo ou de uma pasta; lança EBancoDados quando falha.
    static void Sincronizar(const QString& Caminho);
    /// Copia Origem sobre Destino de uma vez: a cópia vai para um arquivo ao lado, é gravada em
    /// disco e troca de nome com Destino, que nunca fica pela metade. Lança EBancoDados.
    static void CopiarSobre(const QString& Origem, const QString& Destino);

private:
    static void CriarArquivo(const QString& Arquivo, bool GravacaoForcada);
};

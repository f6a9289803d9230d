// Ferramenta de instalação: cria o banco do Orvi a partir do esquema embutido quando ele falta.
#include "platform/db/EBancoDados.h"
#include "platform/db/TCriacaoBanco.h"
#include "platform/util/Caminhos.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication App(argc, argv);
    const QString Arquivo = CaminhoOrvi(QStringLiteral("DB/Orvi.fdb"));
    try {
        TCriacaoBanco::CriarSeNaoExistir(Arquivo,
                                         TCriacaoBanco::ScriptsDaPasta(QStringLiteral(":/schema")));
    } catch (const std::exception& E) {
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("Erro ao criar o banco de dados \"%1\": %2")
                         .arg(Arquivo, QString::fromUtf8(E.what()))
                         .toLocal8Bit()
                         .constData());
        return 1;
    }
    return 0;
}

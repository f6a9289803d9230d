/*
 * Loads the embedded country list once and indexes names through TextoComparavel so CodigoPorNome
 * can find them.
 */
#include "platform/util/TTabelaPaises.h"

#include "platform/util/TextoUtil.h"

#include <QFile>

int TTabelaPaises::CodigoPorNome(const QString& Nome) const
{
    // value returns 0 for an unknown name, which is the documented not-found result.
    return FPorNome.value(TextoComparavel(Nome));
}

const TTabelaPaises& TTabelaPaises::Padrao()
{
    static const TTabelaPaises Tabela = [] {
        TTabelaPaises Nova;
        QFile Arquivo(QStringLiteral(":/paises/bacen-paises.tsv"));
        // An unreadable resource gives an empty table, not an error.
        if (!Arquivo.open(QIODevice::ReadOnly))
            return Nova;
        const QList<QByteArray> Linhas = Arquivo.readAll().split('\n');
        for (const QByteArray& Linha : Linhas) {
            const QList<QByteArray> Campos = Linha.trimmed().split('\t');
            bool Ok = false;
            const int Codigo = Campos.size() == 2 ? Campos[0].toInt(&Ok) : 0;
            // Title lines and lines without two fields and a positive code are skipped. A repeated
            // code keeps the last name, and a repeated name keeps the first code.
            if (!Ok || Codigo <= 0)
                continue; // títulos
            const QString Nome = QString::fromUtf8(Campos[1]).trimmed();
            Nova.FNomes.insert(Codigo, Nome);
            const QString Chave = TextoComparavel(Nome);
            if (!Nova.FPorNome.contains(Chave))
                Nova.FPorNome.insert(Chave, Codigo);
        }
        return Nova;
    }();
    return Tabela;
}
